// A host held in memory, for driving the program's parts in one process: files are byte strings,
// standard output is a string, and the screen is a model of character cells.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/memory_files.h"

namespace tiding::testing {

// -1 is the terminal's own default colour, before the program sets one.
struct Cell {
  char Character = ' ';
  int Foreground = -1;
  int Background = -1;
};

// A text screen that does what the terminal operations say, cell by cell.
class ScreenModel : public platform::Terminal {
 public:
  explicit ScreenModel(int rows = 25, int columns = 80);

  // The characters of a row, without the blanks at its end.
  std::string Row(int row) const;
  const Cell& At(int row, int column) const { return cells_[Index(row, column)]; }
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  int KeysRead() const { return keys_read_; }

  platform::ScreenSize Size() override { return {rows_, columns_}; }
  void SetColour(PcColour foreground, PcColour background) override;
  void Clear() override;
  void MoveCursor(int row, int column) override;
  void Write(std::string_view characters) override;
  void ScrollUp(int last_row) override;
  void DiscardTypedKeys() override { KeyboardEvents.emplace_back("discard"); }
  void ReadKeyWithoutEcho() override {
    ++keys_read_;
    KeyboardEvents.emplace_back("read");
  }
  // What was done at the keyboard, in order.
  std::vector<std::string> KeyboardEvents;

 private:
  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column - 1);
  }

  int rows_;
  int columns_;
  std::vector<Cell> cells_;
  Cell colour_;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  int keys_read_ = 0;
};

class MemoryHost : public platform::Host {
 public:
  explicit MemoryHost(int rows = 25, int columns = 80) : Display(rows, columns) {}

  platform::MemoryFiles Files;
  // The size of every write to any file, in order.
  std::vector<std::size_t> WriteSizes;
  std::string StandardOutput;
  std::string StandardError;
  bool ShowsColour = false;
  std::map<std::string, std::string, std::less<>> Environment;
  std::vector<std::string> CommandLine;
  // Every pause, in order.
  std::vector<std::chrono::milliseconds> Pauses;
  bool InputIsConsole = false;
  bool OutputIsConsole = false;
  ScreenModel Display;
  bool BreakKeysIgnored = false;

  platform::Opened TryOpenForReading(std::string_view name) override;
  platform::Opened TryOpenForWriting(std::string_view name) override;
  bool StandardInputIsConsole() override { return InputIsConsole; }
  bool StandardOutputIsConsole() override { return OutputIsConsole; }
  void WriteStandardOutput(std::string_view bytes) override { StandardOutput.append(bytes); }
  void WriteStandardError(std::string_view bytes) override { StandardError.append(bytes); }
  bool StandardOutputShowsColour() override { return ShowsColour; }
  std::optional<std::string> EnvironmentVariable(std::string_view name) override {
    auto found = Environment.find(name);
    if (found == Environment.end()) return std::nullopt;
    return found->second;
  }
  std::vector<std::string> Arguments() override { return CommandLine; }
  platform::Terminal& Screen() override { return Display; }
  void Pause(std::chrono::milliseconds length) override {
    Pauses.push_back(length);
    Display.KeyboardEvents.emplace_back("pause");
  }
  // A command run with input is recorded, with its input; it runs when RunsCommands is set.
  bool RunsCommands = true;
  std::vector<std::pair<std::string, std::string>> CommandsRun;
  bool RunWithInput(std::string_view command, std::string_view text) override {
    if (RunsCommands) CommandsRun.emplace_back(command, text);
    return RunsCommands;
  }
  void IgnoreBreakKeys() override { BreakKeysIgnored = true; }
  void RestoreBreakKeys() override { BreakKeysIgnored = false; }

  platform::LookedUp TryLookUp(std::string_view name) override {
    return platform::LookUpMemoryFile(Files, name);
  }
  platform::Temporary TryCreateTemporaryBeside(std::string_view beside,
                                               const platform::FileStamp& like) override {
    return platform::CreateMemoryTemporaryBeside(Files, beside, like, &WriteSizes);
  }
  platform::Fault TryReplace(std::string_view replacement, std::string_view original,
                             std::string_view backup) override {
    return platform::ReplaceMemoryFile(Files, replacement, original, backup);
  }
  platform::Fault TryRemove(const std::string& name) override {
    return platform::RemoveMemoryFile(Files, name);
  }
};

}  // namespace tiding::testing
