// One run of the program: the banner, the choice of style, the conversion of the whole news file,
// the completion message. Any failure ends the run through the error stop.
#pragma once

#include <string_view>

#include "platform/host.h"

namespace tiding {

enum class BulletinStyle { Wildcat, Ansi };

// No argument text, or blanks alone, is the Wildcat! style; anything else is the ANSI style.
BulletinStyle ChooseBulletinStyle(std::string_view argument_text);

// Returns the process's exit code.
int RunTiding(platform::Host& host, std::string_view argument_text);

}  // namespace tiding
