#include "companions/colour_choice.h"

namespace tiding {

std::optional<ColourChoice> ColourChoiceNamed(std::string_view name) {
  if (name == "auto") return ColourChoice::kAuto;
  if (name == "always") return ColourChoice::kAlways;
  if (name == "never") return ColourChoice::kNever;
  return std::nullopt;
}

bool WantsColour(platform::Host& host, ColourChoice choice) {
  if (choice != ColourChoice::kAuto) return choice == ColourChoice::kAlways;
  // NO_COLOR turns colour off when it is set to anything but the empty text.
  std::optional<std::string> no_colour = host.EnvironmentVariable("NO_COLOR");
  return (!no_colour || no_colour->empty()) && host.StandardOutputShowsColour();
}

}  // namespace tiding
