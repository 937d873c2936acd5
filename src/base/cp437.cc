/*
 * Turns bytes of code page 437 into the glyphs a PC text screen shows, as UTF-8 or as single
 * UTF-16 units. One table of UTF-8 glyphs, indexed by the byte, is the source for both forms: the
 * UTF-16 table is decoded from it at compile time, so a changed glyph carries over to both. The
 * lookups then only read constant tables, and a whole text is converted byte by byte through the
 * UTF-8 lookup.
 */
#include "base/cp437.h"

#include <array>

namespace tiding {
namespace {

// What a PC text screen shows for each byte: the control bytes too have glyphs there.
constexpr std::array<std::string_view, 256> kGlyphs = {
    " ", "☺", "☻",  "♥", "♦",  "♣", "♠", "•",  // 00
    "◘", "○", "◙",  "♂", "♀",  "♪", "♫", "☼",  // 08
    "►", "◄", "↕",  "‼", "¶",  "§", "▬", "↨",  // 10
    "↑", "↓", "→",  "←", "∟",  "↔", "▲", "▼",  // 18
    " ", "!", "\"", "#", "$",  "%", "&", "'",  // 20
    "(", ")", "*",  "+", ",",  "-", ".", "/",  // 28
    "0", "1", "2",  "3", "4",  "5", "6", "7",  // 30
    "8", "9", ":",  ";", "<",  "=", ">", "?",  // 38
    "@", "A", "B",  "C", "D",  "E", "F", "G",  // 40
    "H", "I", "J",  "K", "L",  "M", "N", "O",  // 48
    "P", "Q", "R",  "S", "T",  "U", "V", "W",  // 50
    "X", "Y", "Z",  "[", "\\", "]", "^", "_",  // 58
    "`", "a", "b",  "c", "d",  "e", "f", "g",  // 60
    "h", "i", "j",  "k", "l",  "m", "n", "o",  // 68
    "p", "q", "r",  "s", "t",  "u", "v", "w",  // 70
    "x", "y", "z",  "{", "|",  "}", "~", "⌂",  // 78
    "Ç", "ü", "é",  "â", "ä",  "à", "å", "ç",  // 80
    "ê", "ë", "è",  "ï", "î",  "ì", "Ä", "Å",  // 88
    "É", "æ", "Æ",  "ô", "ö",  "ò", "û", "ù",  // 90
    "ÿ", "Ö", "Ü",  "¢", "£",  "¥", "₧", "ƒ",  // 98
    "á", "í", "ó",  "ú", "ñ",  "Ñ", "ª", "º",  // A0
    "¿", "⌐", "¬",  "½", "¼",  "¡", "«", "»",  // A8
    "░", "▒", "▓",  "│", "┤",  "╡", "╢", "╖",  // B0
    "╕", "╣", "║",  "╗", "╝",  "╜", "╛", "┐",  // B8
    "└", "┴", "┬",  "├", "─",  "┼", "╞", "╟",  // C0
    "╚", "╔", "╩",  "╦", "╠",  "═", "╬", "╧",  // C8
    "╨", "╤", "╥",  "╙", "╘",  "╒", "╓", "╫",  // D0
    "╪", "┘", "┌",  "█", "▄",  "▌", "▐", "▀",  // D8
    "α", "ß", "Γ",  "π", "Σ",  "σ", "µ", "τ",  // E0
    "Φ", "Θ", "Ω",  "δ", "∞",  "φ", "ε", "∩",  // E8
    "≡", "±", "≥",  "≤", "⌠",  "⌡", "÷", "≈",  // F0
    "°", "∙", "·",  "√", "ⁿ",  "²", "■", " ",  // F8
};

// The code point of a glyph of one to three bytes of UTF-8.
constexpr char16_t DecodeUtf8(std::string_view glyph) {
  auto byte = [&](std::size_t index) { return static_cast<unsigned char>(glyph[index]); };
  if (glyph.size() == 1) return byte(0);
  // Two bytes carry 5 and 6 bits: α is CE B1, so 0x0E << 6 | 0x31 gives 0x03B1.
  if (glyph.size() == 2) return static_cast<char16_t>((byte(0) & 0x1FU) << 6 | (byte(1) & 0x3FU));
  // Three bytes carry 4, 6 and 6 bits: ─ is E2 94 80, so 0x2000 | 0x500 | 0 gives 0x2500. A
  // four-byte glyph would be decoded wrongly here, and its code point would not fit one char16_t.
  return static_cast<char16_t>((byte(0) & 0x0FU) << 12 | (byte(1) & 0x3FU) << 6 |
                               (byte(2) & 0x3FU));
}

constexpr auto kGlyphsAsUtf16 = [] {
  std::array<char16_t, 256> units{};
  for (std::size_t index = 0; index < units.size(); ++index) {
    units[index] = DecodeUtf8(kGlyphs[index]);
  }
  return units;
}();

// Checks one three-byte and one two-byte glyph, so a slip in the decoding or a shifted table row
// there stops the build.
static_assert(kGlyphsAsUtf16[0xC4] == u'─' && kGlyphsAsUtf16[0xE0] == u'α');

}  // namespace

char16_t Cp437GlyphAsUtf16(unsigned char byte) { return kGlyphsAsUtf16[byte]; }

// The view points into a string literal, so it stays valid for the whole run.
std::string_view Cp437GlyphAsUtf8(unsigned char byte) { return kGlyphs[byte]; }

std::string Cp437ToUtf8(std::string_view text) {
  std::string utf8;
  // No glyph takes more than three bytes, so the appends never reallocate.
  utf8.reserve(text.size() * 3);
  for (char byte : text) utf8 += Cp437GlyphAsUtf8(static_cast<unsigned char>(byte));
  return utf8;
}

}  // namespace tiding
