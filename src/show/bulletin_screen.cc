/*
 * Keeps the visible rows in a ring of lines and hands finished rows to the sink. Put and the
 * erasures write through CurrentLine, which marks the row as written; rows go out through Leave,
 * one at a time from ScrollUp or together from EndPage. Leave holds back blank rows and clears as
 * counts, and passes them on when a written row follows. Finish must come last, or the rows still
 * on the screen do not reach the sink.
 */
#include "show/bulletin_screen.h"

#include <algorithm>

namespace tiding::show {
namespace {

constexpr ScreenRow kBlankRow{};

}  // namespace

// At least one line is made, since LineAt takes a remainder by their number.
BulletinScreen::BulletinScreen(RowSink& final_rows, int rows)
    : final_rows_(final_rows), lines_(static_cast<std::size_t>(std::max(rows, 1))) {}

void BulletinScreen::SetColours(PcColour foreground, PcColour background) {
  foreground_ = foreground;
  background_ = background;
}

BulletinScreen::Line& BulletinScreen::CurrentLine() {
  Line& line = LineAt(row_);
  line.Written = true;
  page_started_ = true;
  return line;
}

void BulletinScreen::Put(char character) {
  CurrentLine().Cells[static_cast<std::size_t>(column_)] = {character, foreground_, background_};
  if (++column_ == kScreenColumns) {
    column_ = 0;
    LineFeed();
  }
}

void BulletinScreen::LineFeed() {
  page_started_ = true;
  if (row_ + 1 < static_cast<int>(lines_.size())) {
    ++row_;
  } else {
    ScrollUp();
  }
}

void BulletinScreen::Backspace() { column_ = std::max(column_ - 1, 0); }

void BulletinScreen::Tab() {
  // From column_ 10 the next stop is 16; from 73 it would be 80, but the tab halts at 79, so it
  // does not wrap.
  int next = (column_ / 8 + 1) * 8;
  while (column_ < next && column_ < kScreenColumns - 1) Put(' ');
}

void BulletinScreen::Clear() {
  if (page_started_) {
    EndPage();
    ++clears_;
    page_started_ = false;
  }
  row_ = 0;
  column_ = 0;
}

void BulletinScreen::MoveTo(int row, int column) {
  row_ = std::clamp(row, 1, static_cast<int>(lines_.size())) - 1;
  column_ = std::clamp(column, 1, kScreenColumns) - 1;
}

void BulletinScreen::MoveBy(int rows, int columns) {
  row_ = std::clamp(row_ + rows, 0, static_cast<int>(lines_.size()) - 1);
  column_ = std::clamp(column_ + columns, 0, kScreenColumns - 1);
}

void BulletinScreen::EraseInRow(int how) {
  ScreenRow& cells = CurrentLine().Cells;
  auto cursor = cells.begin() + column_;
  if (how == 0) std::fill(cursor, cells.end(), Blank());
  if (how == 1) std::fill(cells.begin(), cursor + 1, Blank());
  if (how == 2) std::fill(cells.begin(), cells.end(), Blank());
}

void BulletinScreen::EraseInPage(int how) {
  if (how == 2) return Clear();
  // This marks the cursor's row as written, so LastWrittenRow below gives at least row_.
  EraseInRow(how);
  // The rows between the cursor and the written ones hold blanks of their own colour now; the
  // rows after the last written one stay as they are.
  int from = how == 0 ? row_ + 1 : 0;
  int to = how == 0 ? LastWrittenRow() + 1 : row_;
  for (int row = from; row < to; ++row) {
    Line& line = LineAt(row);
    std::fill(line.Cells.begin(), line.Cells.end(), Blank());
    line.Written = true;
  }
}

void BulletinScreen::Finish() {
  EndPage();
  page_started_ = false;
}

int BulletinScreen::LastWrittenRow() {
  int row = static_cast<int>(lines_.size()) - 1;
  while (row >= 0 && !LineAt(row).Written) --row;
  return row;
}

void BulletinScreen::ScrollUp() {
  Line& top = LineAt(0);
  // The row is passed on before its line is blanked; moving top_ then makes that same line the
  // bottom row.
  Leave(top);
  top = Line();
  top_ = (top_ + 1) % lines_.size();
}

void BulletinScreen::Leave(const Line& line) {
  if (!line.Written) {
    ++unwritten_rows_;
    return;
  }
  // Clears go first because they ended earlier pages, while the counted blank rows belong to this
  // one.
  for (; clears_ > 0; --clears_) final_rows_.Clear();
  for (; unwritten_rows_ > 0; --unwritten_rows_) final_rows_.Row(kBlankRow);
  final_rows_.Row(line.Cells);
}

void BulletinScreen::EndPage() {
  int last = LastWrittenRow();
  for (int row = 0; row <= last; ++row) Leave(LineAt(row));
  unwritten_rows_ = 0;
  std::fill(lines_.begin(), lines_.end(), Line());
  top_ = 0;
}

}  // namespace tiding::show
