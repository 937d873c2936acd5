// The glyphs of code page 437, for showing its bytes on a screen that speaks UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tiding {

// The UTF-8 form of the glyph that a PC screen shows for the byte.
std::string_view Cp437GlyphAsUtf8(unsigned char byte);

std::string Cp437ToUtf8(std::string_view text);

// The UTF-16 form of the same glyph: every one of them is a single UTF-16 unit.
char16_t Cp437GlyphAsUtf16(unsigned char byte);

}  // namespace tiding
