// One run of the program: the banner, the choice of style, the conversion of the whole news file,
// the completion message. Any failure ends the run through the error stop.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "bulletin/bulletin_style.h"
#include "platform/host.h"

namespace tiding {

// The text that follows the program's name on the command line: the words joined by blanks. No
// words give the empty text.
std::string ArgumentText(std::span<const std::string> arguments);

// No argument text, or blanks alone, is the Wildcat! style; anything else is the ANSI style.
const BulletinStyle& ChooseBulletinStyle(std::string_view argument_text);

// Returns the process's exit code.
int RunTiding(platform::Host& host);

}  // namespace tiding
