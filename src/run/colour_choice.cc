/*
 * Turns the user's word for colour into a choice, and the choice into a yes or no.
 */
#include "run/colour_choice.h"

namespace tiding {

std::optional<ColourChoice> ColourChoiceNamed(std::string_view name) {
  if (name == "auto") return ColourChoice::kAuto;
  if (name == "always") return ColourChoice::kAlways;
  if (name == "never") return ColourChoice::kNever;
  return std::nullopt;
}

bool WantsColour(platform::Host& host, ColourChoice choice) {
  // An explicit choice wins over NO_COLOR and over what standard output can show.
  if (choice != ColourChoice::kAuto) return choice == ColourChoice::kAlways;
  return !host.EnvironmentVariable("NO_COLOR") && host.StandardOutputShowsColour();
}

}  // namespace tiding
