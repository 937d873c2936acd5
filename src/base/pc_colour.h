// The 16 colours of the PC text palette, by their numbers; a character cell's attribute is
// background * 16 + foreground.
#pragma once

#include <cstdint>

namespace tiding {

enum class PcColour : std::uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

inline constexpr int NumberOf(PcColour colour) { return static_cast<int>(colour); }

// 8 to 15 are the bright forms of 0 to 7.
inline constexpr bool IsBright(PcColour colour) { return (NumberOf(colour) & 8) != 0; }

}  // namespace tiding
