// Whether a companion program colours what it prints: on a terminal that shows colours, unless
// NO_COLOR is set and not empty, or as its --color option says.
#pragma once

#include <optional>
#include <string_view>

#include "platform/host.h"

namespace tiding {

enum class ColourChoice { kAuto, kAlways, kNever };

// "auto", "always" or "never"; none for anything else.
std::optional<ColourChoice> ColourChoiceNamed(std::string_view name);

bool WantsColour(platform::Host& host, ColourChoice choice);

}  // namespace tiding
