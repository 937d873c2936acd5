// What the programs print for a terminal, looked at for what would act on it.
#pragma once

#include <string>
#include <string_view>

namespace tiding::testing {

// The first thing in the output that would act on a terminal but the program's own colour
// sequences: a control byte, a byte that is not UTF-8, a C1 or bidirectional control or a line
// separator as UTF-8. Empty when there is none; otherwise what it is and where, escaped.
std::string FirstControlIn(std::string_view output);

// U+202E, the right-to-left override, in UTF-8: put together at run time, as a literal that held
// it would reorder the test's own source in an editor.
std::string RightToLeftOverride();

}  // namespace tiding::testing
