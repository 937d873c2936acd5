/*
 * Joins bytes into 16-bit units and units into characters, keeping an unfinished byte or high
 * surrogate between calls of Decode. Finish must come last, or a character cut off at the end
 * leaves no trace.
 */
#include "check/unicode_text.h"

namespace tiding::check {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void AppendUtf8(char32_t point, std::string& utf8) {
  if ((point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) point = kReplacement;
  auto byte = [&utf8](char32_t value) { utf8 += static_cast<char>(value); };
  if (point < 0x80) {
    byte(point);
  } else if (point < 0x800) {
    // U+00E9 gives C3 A9: the top bits go into the lead byte, the low six into the next.
    byte(0xC0 | point >> 6);
    byte(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    byte(0xE0 | point >> 12);
    byte(0x80 | (point >> 6 & 0x3F));
    byte(0x80 | (point & 0x3F));
  } else {
    byte(0xF0 | point >> 18);
    byte(0x80 | (point >> 12 & 0x3F));
    byte(0x80 | (point >> 6 & 0x3F));
    byte(0x80 | (point & 0x3F));
  }
}

void Utf16Decoder::Decode(std::string_view bytes, std::string& utf8) {
  for (char byte : bytes) {
    auto value = static_cast<unsigned char>(byte);
    // Below zero means no byte is held, as 0 is a byte that can occur.
    if (odd_byte_ < 0) {
      odd_byte_ = value;
      continue;
    }
    auto first = static_cast<unsigned>(odd_byte_);
    odd_byte_ = -1;
    TakeUnit(static_cast<char16_t>(order_ == ByteOrder::kLittleEndian ? value << 8U | first
                                                                      : first << 8U | value),
             utf8);
  }
}

void Utf16Decoder::TakeUnit(char16_t unit, std::string& utf8) {
  if (high_unit_ != 0) {
    char16_t high = high_unit_;
    high_unit_ = 0;
    if (IsLowSurrogate(unit)) {
      // D83D DE00 gives 10000 + F400 + 200 = 1F600, all in hexadecimal.
      AppendUtf8(0x10000 + ((char32_t{high} - 0xD800) << 10U) + (char32_t{unit} - 0xDC00), utf8);
      return;
    }
    // No return here: the unit that broke the pair still counts, and may itself be a high
    // surrogate.
    AppendUtf8(kReplacement, utf8);
  }
  if (IsHighSurrogate(unit)) {
    high_unit_ = unit;
  } else {
    AppendUtf8(IsLowSurrogate(unit) ? kReplacement : unit, utf8);
  }
}

void Utf16Decoder::Finish(std::string& utf8) {
  // Both can be left over: a high surrogate and then half a unit give two replacements.
  if (high_unit_ != 0) AppendUtf8(kReplacement, utf8);
  if (odd_byte_ >= 0) AppendUtf8(kReplacement, utf8);
  high_unit_ = 0;
  odd_byte_ = -1;
}

}  // namespace tiding::check
