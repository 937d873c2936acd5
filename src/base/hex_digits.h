// Hexadecimal digits, as the program writes numbers: capitals in reports and messages ("2000:0040",
// "1Ah", "\x1B"); small letters only where JSON's usual escapes take them ("\u001b").
#pragma once

#include <string_view>

namespace tiding {

enum class HexLetters { kCapital, kSmall };

// The digit of the value's lowest four bits.
constexpr char HexDigit(unsigned value, HexLetters letters = HexLetters::kCapital) {
  constexpr std::string_view kDigits = "0123456789ABCDEF0123456789abcdef";
  return kDigits[(value & 0xFU) + (letters == HexLetters::kSmall ? 16 : 0)];
}

}  // namespace tiding
