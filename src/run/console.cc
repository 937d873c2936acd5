/*
 * Lays out printed lines on the screen, tracking the cursor in row_ and column_ so that the
 * terminal need not wrap or scroll. PrintLine cuts text into pieces that fit, and EndRow moves
 * down or scrolls.
 */
#include "run/console.h"

#include <algorithm>

#include "base/limits.h"

namespace tiding {

// At least two rows, so that rows_ - 1, the lowest row printed on, is at least 1.
Console::Console(platform::Host& host)
    : host_(host),
      screen_(host.Screen()),
      redirected_(!host.StandardOutputIsConsole()),
      rows_(std::max(screen_.Size().Rows, 2)),
      columns_(std::clamp(screen_.Size().Columns, 1, kScreenColumns)) {}

void Console::ClearScreen() {
  screen_.SetColour(foreground_, background_);
  screen_.Clear();
  row_ = 1;
  column_ = 1;
}

void Console::SetColour(PcColour foreground, PcColour background) {
  foreground_ = foreground;
  background_ = background;
  screen_.SetColour(foreground, background);
}

void Console::MoveCursor(int row, int column) {
  row_ = row;
  column_ = column;
  screen_.MoveCursor(row, column);
}

void Console::PrintLine(std::string_view text) {
  if (redirected_) {
    host_.WriteStandardOutput(text);
    host_.WriteStandardOutput("\r\n");
    return;
  }
  // The cursor is never beyond the column after the last.
  auto room_left = [this] { return static_cast<std::size_t>(columns_ + 1 - column_); };
  // With 80 columns and the cursor in 71, 10 fit: a text of 12 starts on a new row.
  if (column_ > 1 && text.size() > room_left()) EndRow();
  while (!text.empty()) {
    // On a full row the room is 0: without a new row each piece would be empty and the loop
    // endless.
    if (column_ > columns_) EndRow();
    std::string_view piece = text.substr(0, room_left());
    screen_.Write(piece);
    column_ += static_cast<int>(piece.size());
    text.remove_prefix(piece.size());
  }
  EndRow();
}

void Console::EndRow() {
  column_ = 1;
  if (row_ < rows_ - 1) {
    ++row_;
  } else {
    screen_.ScrollUp(rows_ - 1);
    row_ = rows_ - 1;
  }
  screen_.MoveCursor(row_, column_);
}

}  // namespace tiding
