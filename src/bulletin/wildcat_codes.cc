/*
 * Recognises the @-code that begins a text, and names PC colours for messages. A code is first cut
 * out by its two @ and only then sorted into a colour, an action or unknown, so a caller can step
 * over it by its Length.
 */
#include "bulletin/wildcat_codes.h"

#include <array>

namespace tiding {
namespace {

int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

bool IsCodeCharacter(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
         (character >= '0' && character <= '9');
}

}  // namespace

std::optional<WildcatCode> WildcatCodeAt(std::string_view text) {
  std::size_t end = 1;
  while (end < text.size() && end <= kLongestWildcatCode && IsCodeCharacter(text[end])) ++end;
  // "@@" stops with end at 1 and "@example.org" stops at the dot, so neither is a code; nor is a
  // run of more than 12 letters and digits.
  if (end >= text.size() || text[end] != '@' || end == 1) return std::nullopt;
  std::string_view code = text.substr(1, end - 1);
  WildcatCode found{WildcatCodeKind::kUnknown, end + 1};
  int background = code.size() == 2 ? HexDigit(code[0]) : -1;
  int foreground = code.size() == 2 ? HexDigit(code[1]) : -1;
  // Both characters must be hexadecimal digits: "@BF@" gives background 11 and foreground 15,
  // while "@G1@" stays unknown.
  if (background >= 0 && foreground >= 0) {
    found.Kind = WildcatCodeKind::kColour;
    found.Foreground = static_cast<PcColour>(foreground);
    found.Background = static_cast<PcColour>(background);
  } else if (code == "CLS" || code == "cls") {
    found.Kind = WildcatCodeKind::kClear;
  } else if (code == "ENTER" || code == "enter") {
    found.Kind = WildcatCodeKind::kWaitForEnter;
  }
  return found;
}

std::string_view PcColourName(PcColour colour) {
  static constexpr std::array<std::string_view, 16> kNames = {
      "black",     "blue",          "green",     "cyan",       "red",         "magenta",
      "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
      "light red", "light magenta", "yellow",    "white"};
  // The colour's number is the index, so the order of the names matters: 12 is "light red".
  return kNames[static_cast<std::size_t>(NumberOf(colour))];
}

}  // namespace tiding
