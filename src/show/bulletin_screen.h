// The screen of a caller who is shown a bulletin: 80 columns by 25 rows (or as many as asked) of
// character cells, each a code page 437 byte in a PC colour. Writing past column 80 goes on at
// column 1 of the next row at once, as the PC's screen does; a line feed on the bottom row
// scrolls the screen up. A row that scrolls off the top is final: it goes to the screen's
// RowSink and is forgotten, and no cursor move reaches it again, as on the callers' terminals.
// A clear ends a page: its rows are final too, and the next page starts on a blank screen.
//
// The rows a sink receives are the pages one after another, each without the rows at its end
// that nothing was written to, and without the empty pages at the end of the bulletin.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/limits.h"
#include "base/pc_colour.h"

namespace tiding::show {

struct ScreenCell {
  char Character = ' ';
  PcColour Foreground = PcColour::kLightGrey;
  PcColour Background = PcColour::kBlack;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

using ScreenRow = std::array<ScreenCell, kScreenColumns>;

// Where the final rows of a screen go, in order.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void Row(const ScreenRow& row) = 0;
  // Between the rows of two pages: the screen was cleared.
  virtual void Clear() = 0;
};

class BulletinScreen {
 public:
  explicit BulletinScreen(RowSink& final_rows, int rows = kScreenRows);

  void SetColours(PcColour foreground, PcColour background);
  PcColour Foreground() const { return foreground_; }
  PcColour Background() const { return background_; }

  // A character at the cursor, which then moves on.
  void Put(char character);
  void CarriageReturn() { column_ = 0; }
  void LineFeed();
  void Backspace();
  void Tab();
  // Ends the page; a page with nothing on it yet is kept as it is.
  void Clear();
  // Cursor moves, kept within the screen.
  void MoveTo(int row, int column);  // from 1
  void MoveBy(int rows, int columns);
  int Row() const { return row_ + 1; }  // from 1, on the screen
  int Column() const { return column_ + 1; }
  // Blanks from the cursor to the end of the row (0), from its start to the cursor (1), or the
  // whole row (2); likewise on the screen, where the whole screen (2) is a clear.
  void EraseInRow(int how);
  void EraseInPage(int how);

  // The end of the bulletin: the rows of the last page are final.
  void Finish();

 private:
  struct Line {
    ScreenRow Cells;
    bool Written = false;  // since it came onto the screen
  };

  Line& LineAt(int row) { return lines_[(top_ + static_cast<std::size_t>(row)) % lines_.size()]; }
  Line& CurrentLine();
  // Which rows of the screen hold something, the last of them.
  int LastWrittenRow();
  // The top row leaves the screen, and a blank row comes in at the bottom.
  void ScrollUp();
  // A row that leaves the screen, in order.
  void Leave(const Line& line);
  // The rows of the page up to its last written one leave the screen; the screen is blank.
  void EndPage();
  ScreenCell Blank() const { return {' ', foreground_, background_}; }

  RowSink& final_rows_;
  std::vector<Line> lines_;
  std::size_t top_ = 0;  // the line at the screen's top row
  int row_ = 0;
  int column_ = 0;
  // Whether anything was written to the page, or a row was passed.
  bool page_started_ = false;
  // Rows not written to that left the screen after the last written one: they are passed on
  // only when a written row of the same page follows.
  std::uint64_t unwritten_rows_ = 0;
  // Pages ended since the last row passed on: the clears are passed on before the next row.
  std::uint64_t clears_ = 0;
  PcColour foreground_ = PcColour::kLightGrey;
  PcColour background_ = PcColour::kBlack;
};

}  // namespace tiding::show
