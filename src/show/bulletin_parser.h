// Reads a bulletin as the board and the caller's terminal show it, onto a BulletinScreen, a piece
// at a time as it is read: what it holds stays no longer than it takes to tell what a sequence is.
//
// A bulletin is outside input, and only what a bulletin may hold acts on the screen: colours
// (SGR), the clear, the cursor moves, erasing in a row or the screen, and, in a Wildcat! file,
// the @-codes for colours, @CLS@ and @ENTER@. Every other escape or control sequence (titles,
// queries, hyperlinks, mode changes) is shown as the characters it is made of, its ESC as the
// glyph ←, and reported; nothing of the bulletin is ever sent to a terminal as it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_positions.h"
#include "bulletin/bulletin_style.h"
#include "show/bulletin_screen.h"

namespace tiding::show {

// A sequence that was shown as text rather than acted on, where it starts in the bulletin as an
// editor counts lines and columns: in the file shown, or, where a news file's own place cannot be
// told, in the bulletin that it converts to.
struct RefusedSequence {
  std::uint64_t Line;
  std::uint64_t Column;  // 0 where it is not known
  std::string Bytes;
  bool InConvertedBulletin = false;
};

// What hears of each sequence refused.
class RefusalSink {
 public:
  virtual ~RefusalSink() = default;
  virtual void Refused(const RefusedSequence& sequence) = 0;
};

class BulletinParser {
 public:
  BulletinParser(BulletinKind kind, BulletinScreen& screen, RefusalSink& refusals)
      : kind_(kind), screen_(screen), refusals_(refusals) {}

  // The next bytes of the bulletin.
  void Feed(std::string_view bytes);
  // After the last bytes: reads what is left, and ends the screen's last page.
  void Finish();
  // The line where the bytes fed and not read yet start: every sequence before it is reported.
  std::uint64_t Line() const { return cursor_.Position().Line; }

 private:
  // Reads the bytes held while enough follow each to tell what it starts, or all at the end.
  void Parse(bool at_end);
  // Each returns the number of bytes it took, or 0 when the bytes at `at` are not its kind.
  std::size_t AtCode(std::size_t at);
  std::size_t Escape(std::size_t at);
  void Control(char byte);
  void SelectGraphicRendition(const int* parameters, std::size_t count);
  void ApplyColours();
  void Refuse(std::size_t at, std::size_t length);
  std::size_t EndOfEscape(std::size_t at) const;
  // The end of the bytes a sequence at `at` may be read from.
  std::size_t LookAheadEnd(std::size_t at) const;
  // The bytes held before `at` are read: the position moves past them.
  void PassTo(std::size_t at);

  BulletinKind kind_;
  BulletinScreen& screen_;
  RefusalSink& refusals_;
  // The bytes fed and not read yet.
  std::string held_;
  // Where the first byte held that is not passed yet stands, as an editor counts.
  TextCursor cursor_;
  std::size_t passed_ = 0;
  // The SGR state of an ANSI terminal: the colours in ANSI's order, and bold for bright.
  int ansi_foreground_ = 7;
  int ansi_background_ = 0;
  bool bold_ = false;
  bool reverse_ = false;
  int saved_row_ = 1;
  int saved_column_ = 1;
};

}  // namespace tiding::show
