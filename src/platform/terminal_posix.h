// The screen and keyboard of a POSIX host: a terminal that understands ANSI (ECMA-48) sequences.
#pragma once

#include <memory>

#include "platform/terminal.h"

namespace tiding::platform {

// Draws on standard output when it is a terminal, else on the controlling terminal when the
// process has one, else nowhere. Keys come from standard input.
std::unique_ptr<Terminal> MakePosixTerminal(bool standard_output_is_terminal);

}  // namespace tiding::platform
