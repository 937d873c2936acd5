// A bulletin line as the pieces it is joined from. A line is checked when it is joined, before
// any of its bytes is copied: a bulletin line is a text, and one that would be longer fails, so
// that it never reaches the file. The pieces are views, which must live until the line is
// written; the bulletin file copies them once.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "base/failure.h"
#include "base/limits.h"
#include "base/slack_copy.h"

namespace tiding {

// The longest bulletin line, without its CR LF.
inline constexpr std::size_t kLongestBulletinLine = kLongestText;

inline constexpr bool FitsABulletinLine(std::size_t length) {
  return length <= kLongestBulletinLine;
}

// A bulletin line of `length` bytes, which shows line `item_line` of an item, is too long.
[[noreturn]] void BulletinLineTooLong(std::size_t length, std::size_t item_line, Address where);

// Whether a text keeps slack after it, room that may be read and written (base/slack_copy.h).
enum class Slack { kNone, kAfter };

// A piece of a line. One with slack after it is copied in steps, any other byte for byte.
struct LinePiece {
  LinePiece() = default;
  // NOLINTNEXTLINE(google-explicit-constructor): most pieces are plain texts
  LinePiece(std::string_view text) : Text(text) {}
  LinePiece(std::string_view text, Slack slack) : Text(text), HasSlack(slack == Slack::kAfter) {}
  std::string_view Text;
  bool HasSlack = false;
};

// A text with slack after it, as a piece of a line.
template <std::size_t Capacity>
LinePiece PieceOf(const TextWithSlack<Capacity>& text) {
  return {text.View(), Slack::kAfter};
}

template <std::size_t Count>
struct BulletinLine {
  std::array<LinePiece, Count> Pieces;
  std::size_t Length;  // of the pieces in all

  // Does `operation(piece)` for each piece in order, unrolled: a line is made of a few pieces,
  // each known where the line is joined.
  template <typename Operation>
  [[gnu::always_inline]] void ForEachPiece(Operation&& operation) const {
    [&]<std::size_t... Index>(std::index_sequence<Index...>) { (operation(Pieces[Index]), ...); }
    (std::make_index_sequence<Count>());
  }
};

// Where a line of an item is joined: the address of the join, and the line of the item that the
// bulletin line shows.
struct JoinPlace {
  Address Where;
  std::size_t ItemLine;
};

// The line of these pieces, checked.
template <std::size_t Count>
[[gnu::always_inline]] inline BulletinLine<Count> JoinLine(JoinPlace place,
                                                           const LinePiece (&pieces)[Count]) {
  BulletinLine<Count> line = {std::to_array(pieces), 0};
  line.ForEachPiece([&line](const LinePiece& piece) { line.Length += piece.Text.size(); });
  if (!FitsABulletinLine(line.Length))
    BulletinLineTooLong(line.Length, place.ItemLine, place.Where);
  return line;
}

// The line with one more piece at its end, checked again.
template <std::size_t Count>
[[gnu::always_inline]] inline BulletinLine<Count + 1> JoinLine(JoinPlace place,
                                                               const BulletinLine<Count>& start,
                                                               LinePiece piece) {
  BulletinLine<Count + 1> line = {{}, start.Length + piece.Text.size()};
  std::copy(start.Pieces.begin(), start.Pieces.end(), line.Pieces.begin());
  line.Pieces[Count] = piece;
  if (!FitsABulletinLine(line.Length))
    BulletinLineTooLong(line.Length, place.ItemLine, place.Where);
  return line;
}

// A line of the style's own, which no news file lengthens: it is not checked (OwnLinesFit,
// bulletin_style.h).
inline BulletinLine<1> StyleLine(std::string_view text) { return {{LinePiece(text)}, text.size()}; }

}  // namespace tiding
