#include "bulletin/line_builder.h"

#include "platform/failure.h"

namespace tiding {

void LineBuilder::Append(std::initializer_list<std::string_view> pieces, CallSite call) {
  for (std::string_view piece : pieces) {
    if (piece.size() > kLongestText - text_.size()) Fail(ErrorCode::kIllegalFunctionCall, call);
    MakingTexts([&] { text_.append(piece); }, call);
  }
}

}  // namespace tiding
