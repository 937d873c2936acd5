// The screen of a caller who is shown a bulletin: 80 columns of character cells, each a code page
// 437 byte in a PC colour, and as many rows as the bulletin fills. Writing past column 80 goes on
// at column 1 of the next row at once, as the PC's screen does; a clear starts a new page, and
// pages stand one below the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/pc_colour.h"

namespace tiding::show {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

struct ScreenCell {
  char Character = ' ';
  PcColour Foreground = PcColour::kLightGrey;
  PcColour Background = PcColour::kBlack;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

using ScreenRow = std::vector<ScreenCell>;  // always kScreenColumns cells

struct ScreenPage {
  std::vector<ScreenRow> Rows;
};

class BulletinScreen {
 public:
  BulletinScreen();

  void SetColours(PcColour foreground, PcColour background);
  PcColour Foreground() const { return foreground_; }
  PcColour Background() const { return background_; }

  // A character at the cursor, which then moves on.
  void Put(char character);
  void CarriageReturn() { column_ = 0; }
  void LineFeed();
  void Backspace();
  void Tab();
  // Starts a new page; a page with nothing on it yet is kept as it is.
  void Clear();
  // Cursor moves, kept within the page's screen of 25 rows and 80 columns from its top.
  void MoveTo(int row, int column);  // from 1
  void MoveBy(int rows, int columns);
  int Row() const;  // from 1, within the page
  int Column() const { return column_ + 1; }
  // Blanks from the cursor to the end of the row (0), from its start to the cursor (1), or the
  // whole row (2); likewise in the page, where the whole page (2) is a clear.
  void EraseInRow(int how);
  void EraseInPage(int how);

  // The pages, without the rows at the end of each that nothing was written to, and without
  // the empty pages at the end.
  std::vector<ScreenPage> Pages() const;

 private:
  ScreenRow& CurrentRow();
  ScreenCell Blank() const { return {' ', foreground_, background_}; }

  std::vector<ScreenPage> pages_;
  std::size_t row_ = 0;  // in the current page
  int column_ = 0;
  std::size_t rows_used_ = 0;  // rows of the current page written to or passed
  PcColour foreground_ = PcColour::kLightGrey;
  PcColour background_ = PcColour::kBlack;
};

}  // namespace tiding::show
