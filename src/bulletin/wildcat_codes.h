// The @-codes a Wildcat! board acts on when it shows a bulletin, told once for every program that
// reads them: @BF@ sets background B and foreground F, PC colour numbers as hexadecimal digits of
// either case; @CLS@ clears the caller's screen and @ENTER@ waits for the caller's Enter, each in
// capitals or in small letters. An ANSI bulletin's callers see every one of them as text.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/pc_colour.h"

namespace tiding {

enum class WildcatCodeKind {
  kColour,
  kClear,
  kWaitForEnter,
  kUnknown,  // letters and digits between two @, which the board shows as they stand
};

struct WildcatCode {
  WildcatCodeKind Kind;
  std::size_t Length;  // both @ included
  PcColour Foreground = PcColour::kLightGrey;
  PcColour Background = PcColour::kBlack;
};

// The longest code read: letters and digits between two @, at most this many of them.
inline constexpr std::size_t kLongestWildcatCode = 12;

// The code that `text`, which starts with '@', starts with, when its closing '@' is in `text`;
// none when it starts none ("@@", a lone "@", "sysop@example.org").
std::optional<WildcatCode> WildcatCodeAt(std::string_view text);

// A PC colour's name, "light red".
std::string_view PcColourName(PcColour colour);

}  // namespace tiding
