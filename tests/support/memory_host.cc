/*
 * Screen and console writes become changes to cells stored row by row, with rows and columns
 * counted from 1, while opened files and pagers work on data the host keeps. Tests set the host's
 * public fields beforehand to choose its behaviour, and read the text, screens and pager records
 * afterwards. Pager sinks refer back to the host, so they must not outlive it.
 */
#include "support/memory_host.h"

#include <algorithm>

#include "platform/memory_files.h"
#include "platform/output_failure.h"

namespace tiding::testing {

ScreenModel::ScreenModel(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

std::string ScreenModel::Row(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) text += At(row, column).Character;
  // For a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, which leaves an empty
  // string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The character in colour_ stays a blank, so that Clear and ScrollUp can use it as the filling
// cell.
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
    // After column 80 of 80 the cursor rests at 81; without this check the next character would
    // land in the following row's cells.
    if (cursor_column_ > columns_) return;  // the console keeps its texts within the row
    Cell& cell = cells_[Index(cursor_row_, cursor_column_++)];
    cell = colour_;
    cell.Character = character;
  }
}

// Rows below last_row stay as they are. With 80 columns and last_row 24, cells 80 to 1919 move to
// 0 to 1839, and 1840 to 1919 become blanks in the current colour.
void ScreenModel::ScrollUp(int last_row) {
  auto row_start = [this](int row) {
    return cells_.begin() + static_cast<std::ptrdiff_t>(row - 1) * columns_;
  };
  std::copy(row_start(2), row_start(last_row + 1), row_start(1));
  std::fill(row_start(last_row), row_start(last_row + 1), colour_);
}

namespace {

// Units from 80h take two bytes and those from 800h three: 2588h becomes E2 96 88.
void AppendUtf8(std::string& to, char16_t unit) {
  if (unit < 0x80) {
    to += static_cast<char>(unit);
  } else if (unit < 0x800) {
    to += static_cast<char>(0xC0 | (unit >> 6));
    to += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    to += static_cast<char>(0xE0 | (unit >> 12));
    to += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    to += static_cast<char>(0x80 | (unit & 0x3F));
  }
}

}  // namespace

ConsoleModel::ConsoleModel(int rows, int columns, std::uint16_t attribute)
    : rows_(rows),
      columns_(columns),
      found_attribute_(attribute),
      attribute_(attribute),
      cells_(static_cast<std::size_t>(rows * columns), {u' ', attribute}) {}

std::string ConsoleModel::Row(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) AppendUtf8(text, CharacterAt(row, column));
  // Trimming bytes is enough, since 20h never occurs inside a longer UTF-8 sequence.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<std::string> ConsoleModel::Rows() const {
  std::vector<std::string> rows;
  for (int row = 1; row <= rows_; ++row) rows.push_back(Row(row));
  return rows;
}

void ConsoleModel::NextRow() {
  waiting_to_move_on_ = false;
  cursor_column_ = 1;
  if (cursor_row_ < rows_) {
    ++cursor_row_;
    return;
  }
  // Row 1 must be saved before the copy below overwrites it.
  ScrolledOff.push_back(Row(1));
  std::copy(cells_.begin() + columns_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - columns_, cells_.end(), ConsoleCell{u' ', attribute_});
}

// A line feed also returns to column 1. After a full row, CR LF leaves an empty row when
// MovesOnAtOnce is set, because the cursor has already moved on; otherwise the CR cancels the
// waiting move and the LF makes the only one.
void ConsoleModel::Write(std::u16string_view characters) {
  for (char16_t character : characters) {
    if (character == u'\n') {
      NextRow();
    } else if (character == u'\r') {
      cursor_column_ = 1;
      waiting_to_move_on_ = false;
    } else {
      if (waiting_to_move_on_) NextRow();
      cells_[Index(cursor_row_, cursor_column_)] = {character, attribute_};
      if (cursor_column_ < columns_) {
        ++cursor_column_;
      } else if (MovesOnAtOnce) {
        NextRow();
      } else {
        waiting_to_move_on_ = true;
      }
    }
  }
}

void ConsoleModel::Restore() { attribute_ = found_attribute_; }

char16_t ConsoleModel::ReadKey() {
  // Taken before the check for keys, so a read that fails leaves its screen too.
  ScreensAtKeys.push_back(Rows());
  if (Keys.empty()) return 0;
  char16_t key = Keys.front();
  Keys.pop_front();
  return key;
}

platform::TextSink& MemoryHost::StandardOutputText() {
  // Each call replaces the previous sink, but the text gathers in StandardOutput; the console's
  // sink is made once and kept.
  if (!TextOnConsole) return output_text_.emplace(StandardOutput);
  if (!console_text_) console_text_.emplace(Console);
  return *console_text_;
}

platform::Opened MemoryHost::TryOpenForReading(std::string_view name) {
  auto found = Files.find(std::string(name));
  if (found == Files.end()) return {nullptr, Fault::kNoSuchFile};
  return {std::make_unique<platform::MemoryFile>(found->second, &WriteSizes), Fault::kNone};
}

platform::Opened MemoryHost::TryOpenStandardInput() {
  if (!StandardInput) return {nullptr, Fault::kOther};
  return {std::make_unique<platform::MemoryFile>(*StandardInput), Fault::kNone};
}

platform::Opened MemoryHost::TryOpenForWriting(std::string_view name) {
  // Indexing adds an entry for a missing name, so this open creates the file.
  return {std::make_unique<platform::MemoryFile>(Files[std::string(name)], &WriteSizes),
          Fault::kNone};
}

namespace {

class MemoryPager final : public platform::TextSink {
 public:
  MemoryPager(MemoryHost& host, MemoryHost::StartedPager& pager) : host_(host), pager_(pager) {}
  // Destroyed, it has ended too.
  ~MemoryPager() override { pager_.Finished = true; }
  MemoryPager(const MemoryPager&) = delete;
  MemoryPager& operator=(const MemoryPager&) = delete;

  void Write(std::string_view text) override {
    if (pager_.Finished) pager_.WrittenAfterItsEnd = true;
    if (pager_.Quit) return;
    // The text shown never exceeds the limit, so this cannot go below zero. With a limit of 10 and
    // 8 bytes shown, a write of 5 adds 2, marks the pager as quit and throws; later writes are
    // dropped silently. A write that just fills the room does not throw.
    std::size_t room = host_.PagerQuitsAfter.value_or(std::string::npos) - pager_.Text.size();
    pager_.Text.append(text.substr(0, room));
    if (text.size() <= room) return;
    pager_.Quit = true;
    throw platform::ReaderGone();
  }
  void Finish() override {
    // Set before the throw, so that an error message written afterwards is not noted as appearing
    // over a running pager.
    pager_.Finished = true;
    if (host_.PagerFailsWith) throw platform::OutputFailure(*host_.PagerFailsWith);
  }

 private:
  MemoryHost& host_;
  MemoryHost::StartedPager& pager_;
};

}  // namespace

std::unique_ptr<platform::TextSink> MemoryHost::StartPager(std::string_view command,
                                                           bool keep_colours) {
  if (!PagersStart) return nullptr;
  Pagers.emplace_back().Command = command;
  Pagers.back().KeepsColours = keep_colours;
  // Pagers is a list, so this reference stays valid when later pagers are added.
  return std::make_unique<MemoryPager>(*this, Pagers.back());
}

}  // namespace tiding::testing
