#include "support/memory_host.h"

#include <algorithm>

#include "platform/memory_files.h"

namespace tiding::testing {

ScreenModel::ScreenModel(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

std::string ScreenModel::Row(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) text += At(row, column).Character;
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void ScreenModel::SetColour(PcColour foreground, PcColour background) {
  colour_.Foreground = NumberOf(foreground);
  colour_.Background = NumberOf(background);
}

void ScreenModel::Clear() {
  std::fill(cells_.begin(), cells_.end(), colour_);
  MoveCursor(1, 1);
}

void ScreenModel::MoveCursor(int row, int column) {
  cursor_row_ = row;
  cursor_column_ = column;
}

void ScreenModel::Write(std::string_view characters) {
  for (char character : characters) {
    if (cursor_column_ > columns_) return;  // the console keeps its texts within the row
    Cell& cell = cells_[Index(cursor_row_, cursor_column_++)];
    cell = colour_;
    cell.Character = character;
  }
}

void ScreenModel::ScrollUp(int last_row) {
  auto row_start = [this](int row) {
    return cells_.begin() + static_cast<std::ptrdiff_t>(row - 1) * columns_;
  };
  std::copy(row_start(2), row_start(last_row + 1), row_start(1));
  std::fill(row_start(last_row), row_start(last_row + 1), colour_);
}

platform::Opened MemoryHost::TryOpenForReading(std::string_view name) {
  auto found = Files.find(std::string(name));
  if (found == Files.end()) return {nullptr, Fault::kNoSuchFile};
  return {std::make_unique<platform::MemoryFile>(found->second, &WriteSizes), Fault::kNone};
}

platform::Opened MemoryHost::TryOpenForWriting(std::string_view name) {
  return {std::make_unique<platform::MemoryFile>(Files[std::string(name)], &WriteSizes),
          Fault::kNone};
}

}  // namespace tiding::testing
