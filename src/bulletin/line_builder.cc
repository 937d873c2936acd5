#include "bulletin/line_builder.h"

namespace tiding {

void LineTooLong(CallSite call) { Fail(ErrorCode::kIllegalFunctionCall, call); }

}  // namespace tiding
