// The mends of --fix: what the checker is sure of, made a line at a time as the file is read, so
// that the frame never holds more than a line. Each mend says what it changed, in the words of a
// "fixed:" line, at the line and column an editor shows. What needs the sysop's judgement (a
// missing or mistyped end mark, a character code page 437 cannot write) is left as it is: the
// frame checks the mended file again and reports what remains.
//
// The mends: characters of UTF-8 (or UTF-16, or Windows-1252 when asked) written in code page 437;
// tabs as blanks up to the next multiple of 8 columns (not among the date's first five bytes);
// the blanks at a headline's end removed; an LF alone at a line's end made CR LF; the UTF-8
// byte-order mark removed; blanks and empty lines after the last end mark removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/encodings.h"
#include "check/line_finding.h"

namespace tiding::check {

// A tab takes the text to the next multiple of this many columns.
inline constexpr std::size_t kTabStop = 8;

TextSource SourceOf(const FileStart& start, TextFrom from, bool utf8_throughout);

// The finding of the tabs of a line (the first of them): every terminal shows a tab differently.
// --fix writes blanks for them, except in a date line with one among its first five bytes, which
// hold the day and the month.
std::optional<LineFinding> TabFinding(std::string_view line, LineRole role);

// Whether a second --fix, reading text in code page 437 as a line of a file of bytes, would write
// it otherwise: text written from UTF-16 may hold bytes that read as UTF-8 ("\xC4\x82",
// "\u2500\u00e9", is "\u0102").
bool WrittenAgain(std::string_view cp437);

struct MendedText {
  std::string Text;
  std::vector<Fix> Fixes;  // in the order of the line
};

// One editor line's text (no line end in it) mended: its characters in code page 437, its tabs as
// blanks, and for a headline the blanks at its end removed. `line_number` places the fixes.
MendedText MendText(std::string_view text, LineRole role, const TextSource& source,
                    std::uint64_t line_number);

// One line of the file and its mend.
struct MendedLine {
  std::string_view Source;  // as the file holds it (UTF-16 as UTF-8), its line end included
  std::string_view Mended;  // as --fix writes it, its line end included; empty when removed
  std::span<const Fix> Fixes;
  std::uint64_t Number;
};

// Mends a whole file a line at a time: takes its editor lines in order, from the first, and
// follows the items by tiding's rules over the mended lines, so that it knows which line is a
// headline and which lines follow the last end mark. Blank lines after an end-mark line are held
// back until a line that is not blank shows they are not the file's end; they come out then.
// Each line comes out once, in the order of the file.
class NewsMender {
 public:
  using LineSink = std::function<void(const MendedLine&)>;

  NewsMender(const TextSource& source, LineSink sink) : source_(source), sink_(std::move(sink)) {}

  // The next line of the file: its text, without its line end, and how it ends. The bytes from
  // the file's first 1Ah on are not lines: the frame copies them after Finish as they are.
  void TakeLine(std::string_view text, LineEnd end);
  // The end of the lines: the lines held back are removed, as what follows the last end mark.
  void Finish();

 private:
  struct HeldLine {
    std::string Source;
    std::size_t Skipped;  // the bytes of byte-order marks at its start, taken away
    LineEnd End;
    std::uint64_t Number;
    std::vector<Fix> Fixes;  // made before the line's own
  };
  void Mend(HeldLine& line);
  void LetHeldLinesOut();

  TextSource source_;
  LineSink sink_;
  std::uint64_t line_number_ = 0;
  std::size_t item_line_ = 0;  // of the next line in its item: 0 for a date line
  bool any_item_ = false;      // whether an end-mark line was met
  bool holding_ = true;
  std::vector<HeldLine> held_;
  std::size_t held_bytes_ = 0;
  std::string mended_;
};

}  // namespace tiding::check
