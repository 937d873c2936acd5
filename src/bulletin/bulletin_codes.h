// The syntax of the codes a bulletin holds, read in one place: tiding-show's parser reads a
// bulletin's sequences by it, and the checker the columns the styles' codes take. A bulletin's
// ANSI is what the callers' terminals read, which may differ from what the companions write to
// their own console (platform/console_escapes.h): that reader stays apart.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tiding {

inline constexpr char kEscapeByte = '\x1b';

// An ANSI control sequence as a bulletin holds it: ESC [, parameters of digits and semicolons, a
// final byte.
struct ControlSequence {
  static constexpr std::size_t kMostParameters = 16;
  static constexpr int kLargestParameter = 9999;

  std::size_t Length;  // ESC to the final byte
  std::array<int, kMostParameters> Parameters;
  std::size_t ParameterCount;  // 1 when none is given
  bool Given;                  // whether any digit was
  char Final;
};

// The control sequence that `bytes` begin with; none when they begin with none, or end before
// its final byte. A parameter past the most ends it at that semicolon, which is no final byte a
// reader acts on.
inline std::optional<ControlSequence> ReadControlSequence(std::string_view bytes) {
  if (bytes.size() < 2 || bytes[0] != kEscapeByte || bytes[1] != '[') return std::nullopt;
  ControlSequence sequence{0, {}, 1, false, '\0'};
  std::size_t end = 2;
  for (; end < bytes.size(); ++end) {
    char byte = bytes[end];
    int& parameter = sequence.Parameters[sequence.ParameterCount - 1];
    if (byte >= '0' && byte <= '9') {
      parameter = std::min(parameter * 10 + (byte - '0'), ControlSequence::kLargestParameter);
      sequence.Given = true;
    } else if (byte == ';' && sequence.ParameterCount < ControlSequence::kMostParameters) {
      ++sequence.ParameterCount;
    } else {
      break;
    }
  }
  if (end >= bytes.size()) return std::nullopt;
  sequence.Final = bytes[end];
  sequence.Length = end + 1;
  return sequence;
}

// The name of the Wildcat! @-code that `bytes` begin with: "@", one to twelve letters and digits,
// "@"; none when they begin with none, or end before its closing "@".
inline std::optional<std::string_view> ReadAtCode(std::string_view bytes) {
  constexpr std::size_t kLongestName = 12;
  auto is_name = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  if (bytes.empty() || bytes[0] != '@') return std::nullopt;
  std::size_t end = 1;
  while (end < bytes.size() && end <= kLongestName && is_name(bytes[end])) ++end;
  if (end >= bytes.size() || bytes[end] != '@' || end == 1) return std::nullopt;
  return bytes.substr(1, end - 1);
}

// The value of a hexadecimal digit, -1 for another byte.
inline int HexDigitValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

// Whether an @-code's name is a colour: two hexadecimal digits, the background's and the
// foreground's.
inline bool IsColourCode(std::string_view name) {
  return name.size() == 2 && HexDigitValue(name[0]) >= 0 && HexDigitValue(name[1]) >= 0;
}

// The columns a style's code takes on a screen: its colour codes and control sequences take none.
inline int ShownColumns(std::string_view code) {
  int columns = 0;
  for (std::size_t at = 0; at < code.size();) {
    std::string_view rest = code.substr(at);
    if (std::optional<ControlSequence> sequence = ReadControlSequence(rest)) {
      at += sequence->Length;
    } else if (std::optional<std::string_view> name = ReadAtCode(rest);
               name && IsColourCode(*name)) {
      at += name->size() + 2;
    } else {
      ++columns;
      ++at;
    }
  }
  return columns;
}

}  // namespace tiding
