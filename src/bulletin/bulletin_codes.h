// The syntax of the ANSI control sequences a bulletin holds, read in one place, as its @-codes are
// in wildcat_codes.h: tiding-show's parser reads a bulletin's sequences by it, and the checker the
// columns the styles' codes take. A bulletin's ANSI is what the callers' terminals read, which may
// hold more than the companions write to their own console (platform/console_escapes.h): that
// reader stays apart.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "bulletin/wildcat_codes.h"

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

// The columns a style's code takes on a screen: its colour codes and control sequences take none.
inline int ShownColumns(std::string_view code) {
  int columns = 0;
  for (std::size_t at = 0; at < code.size();) {
    std::string_view rest = code.substr(at);
    if (std::optional<ControlSequence> sequence = ReadControlSequence(rest)) {
      at += sequence->Length;
    } else if (std::optional<WildcatCode> colour =
                   rest[0] == '@' ? WildcatCodeAt(rest) : std::nullopt;
               colour && colour->Kind == WildcatCodeKind::kColour) {
      at += colour->Length;
    } else {
      ++columns;
      ++at;
    }
  }
  return columns;
}

}  // namespace tiding
