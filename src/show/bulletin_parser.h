// Reads a bulletin as the board and the caller's terminal show it, onto a BulletinScreen.
//
// A bulletin is outside input, and only what a bulletin may hold acts on the screen: colours
// (SGR), the clear, the cursor moves, erasing in a row or the screen, and, in a Wildcat! file,
// the @-codes for colours, @CLS@ and @ENTER@. Every other escape or control sequence (titles,
// queries, hyperlinks, mode changes) is shown as the characters it is made of, its ESC as the
// glyph ←, and reported; nothing of the bulletin is ever sent to a terminal as it stands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "show/bulletin_screen.h"

namespace tiding::show {

enum class BulletinKind { kWildcat, kAnsi };

// A sequence that was shown as text rather than acted on.
struct RefusedSequence {
  std::uint64_t Offset;
  std::string Bytes;
};

struct ParsedBulletin {
  std::vector<ScreenPage> Pages;
  std::vector<RefusedSequence> Refused;
};

ParsedBulletin ParseBulletin(std::string_view bytes, BulletinKind kind);

}  // namespace tiding::show
