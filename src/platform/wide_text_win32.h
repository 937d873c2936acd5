// Text as the Windows API takes it: UTF-16, from and to the program's UTF-8 or bytes.
#pragma once

#include <string>
#include <string_view>

namespace tiding::platform {

// A name or argument of the program, in UTF-8, as Windows takes it. Bytes that are not UTF-8 are
// taken one for one.
std::wstring WideText(std::string_view utf8);

// Windows' UTF-16 as UTF-8.
std::string Utf8Text(std::wstring_view wide);

}  // namespace tiding::platform
