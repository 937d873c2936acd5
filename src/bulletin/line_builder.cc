#include "bulletin/line_builder.h"

#include "platform/failure.h"

namespace tiding {

void LineBuilder::Append(std::initializer_list<std::string_view> pieces,
                         std::source_location call) {
  for (std::string_view piece : pieces) {
    if (piece.size() > kLongestText - text_.size()) Fail(ErrorCode::kIllegalFunctionCall, call);
    text_.append(piece);
  }
}

}  // namespace tiding
