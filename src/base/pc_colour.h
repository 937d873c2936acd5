// The 16 colours of the PC text palette, by their numbers; a character cell's attribute is
// background * 16 + foreground. And the one table between them and the colours of ANSI
// terminals.
#pragma once

#include <array>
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

// The PC orders its eight colours black, blue, green, cyan, red, magenta, brown, light grey;
// ANSI black, red, green, yellow, blue, magenta, cyan, white. The table swaps blue and red, cyan
// and brown, and keeps the rest, so it maps either order to the other.
inline constexpr std::array<int, 8> kAnsiOrderOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// The ANSI colour, 0 to 7, of which the PC colour is the dark or the bright form.
inline constexpr int AnsiColourOf(PcColour colour) { return kAnsiOrderOfPc[NumberOf(colour) & 7]; }

// The PC colour of ANSI colour 0 to 7, in its bright form when `bright`.
inline constexpr PcColour PcColourOfAnsi(int ansi, bool bright) {
  return static_cast<PcColour>(kAnsiOrderOfPc[ansi & 7] + (bright ? 8 : 0));
}

// The SGR parameters that show a PC colour on a terminal of 16 colours: 30 to 37 and 90 to 97
// for the foreground, 40 to 47 and 100 to 107 for the background.
inline constexpr int SgrForeground(PcColour colour) {
  return AnsiColourOf(colour) + (IsBright(colour) ? 90 : 30);
}
inline constexpr int SgrBackground(PcColour colour) {
  return AnsiColourOf(colour) + (IsBright(colour) ? 100 : 40);
}

}  // namespace tiding
