#include "bulletin/line_builder.h"

namespace tiding {

void LineBuilder::Overflow(CallSite call) { Fail(ErrorCode::kIllegalFunctionCall, call); }

}  // namespace tiding
