#include "show/bulletin_screen.h"

#include <algorithm>

namespace tiding::show {

BulletinScreen::BulletinScreen() : pages_(1) {}

void BulletinScreen::SetColours(PcColour foreground, PcColour background) {
  foreground_ = foreground;
  background_ = background;
}

ScreenRow& BulletinScreen::CurrentRow() {
  std::vector<ScreenRow>& rows = pages_.back().Rows;
  while (rows.size() <= row_) rows.emplace_back(kScreenColumns);
  rows_used_ = std::max(rows_used_, row_ + 1);
  return rows[row_];
}

void BulletinScreen::Put(char character) {
  CurrentRow()[static_cast<std::size_t>(column_)] = {character, foreground_, background_};
  if (++column_ == kScreenColumns) {
    column_ = 0;
    LineFeed();
  }
}

void BulletinScreen::LineFeed() {
  ++row_;
  rows_used_ = std::max(rows_used_, row_);
}

void BulletinScreen::Backspace() { column_ = std::max(column_ - 1, 0); }

void BulletinScreen::Tab() {
  int next = (column_ / 8 + 1) * 8;
  while (column_ < next && column_ < kScreenColumns - 1) Put(' ');
}

void BulletinScreen::Clear() {
  if (rows_used_ > 0 || !pages_.back().Rows.empty()) pages_.emplace_back();
  row_ = 0;
  column_ = 0;
  rows_used_ = 0;
}

int BulletinScreen::Row() const { return static_cast<int>(row_) + 1; }

void BulletinScreen::MoveTo(int row, int column) {
  row_ = static_cast<std::size_t>(std::clamp(row, 1, kScreenRows) - 1);
  column_ = std::clamp(column, 1, kScreenColumns) - 1;
}

void BulletinScreen::MoveBy(int rows, int columns) {
  // Within the screen that holds the cursor: no further than 25 rows from the page's top, or
  // from where the text has got to.
  int lowest = std::max(static_cast<int>(rows_used_), kScreenRows);
  int row = std::clamp(static_cast<int>(row_) + rows, 0, lowest - 1);
  row_ = static_cast<std::size_t>(row);
  column_ = std::clamp(column_ + columns, 0, kScreenColumns - 1);
}

void BulletinScreen::EraseInRow(int how) {
  ScreenRow& row = CurrentRow();
  auto cursor = row.begin() + column_;
  if (how == 0) std::fill(cursor, row.end(), Blank());
  if (how == 1) std::fill(row.begin(), cursor + 1, Blank());
  if (how == 2) std::fill(row.begin(), row.end(), Blank());
}

void BulletinScreen::EraseInPage(int how) {
  if (how == 2) return Clear();
  EraseInRow(how);
  std::vector<ScreenRow>& rows = pages_.back().Rows;
  std::size_t from = how == 0 ? row_ + 1 : 0;
  std::size_t to = how == 0 ? rows.size() : row_;
  for (std::size_t row = from; row < to; ++row) {
    std::fill(rows[row].begin(), rows[row].end(), Blank());
  }
}

std::vector<ScreenPage> BulletinScreen::Pages() const {
  std::vector<ScreenPage> pages = pages_;
  while (pages.size() > 1 && pages.back().Rows.empty()) pages.pop_back();
  return pages;
}

}  // namespace tiding::show
