// A host held in memory, for driving the program's parts in one process: files are byte strings,
// standard output is a string, and the screen is a model of character cells.
#pragma once

#include <chrono>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console_text.h"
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

// A console of the Windows kind held in memory: cells of UTF-16 characters and attributes, a
// cursor that moves to the next row at a row's end at once (as a console without virtual-terminal
// processing does) or only at the next character, rows that scroll off the top, and keys typed
// in advance. An ESC written to it shows in a cell, as on a console that does not act on escape
// sequences, so that a test sees any that reaches it.
class ConsoleModel : public platform::TextConsole {
 public:
  explicit ConsoleModel(int rows = 25, int columns = 80, std::uint16_t attribute = 0x07);

  bool MovesOnAtOnce = true;
  // Keys still to be read; none left is a keyboard that cannot be read.
  std::deque<char16_t> Keys;
  // The rows of the window, in UTF-8, each time a key was read.
  std::vector<std::vector<std::string>> ScreensAtKeys;
  // The rows that went off the top, in UTF-8.
  std::vector<std::string> ScrolledOff;

  // A row's characters in UTF-8, without the blanks at its end.
  std::string Row(int row) const;
  std::vector<std::string> Rows() const;
  char16_t CharacterAt(int row, int column) const { return cells_[Index(row, column)].Character; }
  std::uint16_t AttributeAt(int row, int column) const {
    return cells_[Index(row, column)].Attribute;
  }
  // Whether its attribute is as the program found it.
  bool AsFound() const { return attribute_ == found_attribute_; }
  int CursorRow() const { return cursor_row_; }

  void Write(std::u16string_view characters) override;
  void SetAttribute(std::uint16_t attribute) override { attribute_ = attribute; }
  std::uint16_t FoundAttribute() override { return found_attribute_; }
  platform::ScreenSize Size() override { return {rows_, columns_}; }
  bool CursorAtRowStart() override { return cursor_column_ == 1 && !waiting_to_move_on_; }
  void Restore() override;
  char16_t ReadKey() override;

 private:
  struct ConsoleCell {
    char16_t Character = u' ';
    std::uint16_t Attribute = 0x07;
  };
  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column - 1);
  }
  void NextRow();

  int rows_;
  int columns_;
  std::uint16_t found_attribute_;
  std::uint16_t attribute_;
  std::vector<ConsoleCell> cells_;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool waiting_to_move_on_ = false;
};

// Text appended to a string.
class StringText final : public platform::TextSink {
 public:
  explicit StringText(std::string& text) : text_(text) {}
  void Write(std::string_view text) override { text_.append(text); }
  void Finish() override {}

 private:
  std::string& text_;
};

class MemoryHost : public platform::Host {
 public:
  explicit MemoryHost(int rows = 25, int columns = 80)
      : Display(rows, columns), Console(rows, columns) {}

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
  // Standard input's bytes; none when it is closed.
  std::optional<std::string> StandardInput;
  platform::Opened TryOpenStandardInput() override;
  bool StandardInputIsConsole() override { return InputIsConsole; }
  bool StandardOutputIsConsole() override { return OutputIsConsole; }
  void WriteStandardOutput(std::string_view bytes) override { StandardOutput.append(bytes); }
  void WriteStandardError(std::string_view bytes) override {
    StandardError.append(bytes);
    if (!Pagers.empty() && !Pagers.back().Finished) {
      Pagers.back().ErrorsWhileRunning.append(bytes);
    }
  }
  bool StandardOutputShowsColour() override { return ShowsColour; }
  // Standard output on a console of the Windows kind, when set: the companions' text shows in
  // its cells, its colours as attributes.
  bool TextOnConsole = false;
  ConsoleModel Console;

  platform::TextSink& StandardOutputText() override;
  // Through WriteStandardError, which notes what a running pager's screen would have under it.
  platform::TextSink& StandardErrorText() override { return error_text_.emplace(*this); }
  // What the program asked of its text's form, in order: "utf-8", "as is".
  std::vector<std::string> TextForms;
  void WriteTextInUtf8() override { TextForms.emplace_back("utf-8"); }
  // How often the program waited for a key before its window closed.
  int WaitsBeforeClosing = 0;
  void WaitBeforeClosing() override { ++WaitsBeforeClosing; }
  void WriteStandardOutputAsIs() override { TextForms.emplace_back("as is"); }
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
  // Every pager started, with the text it was given; one starts only when PagersStart is set.
  struct StartedPager {
    std::string Command;
    std::string Text;
    // Whether its text keeps the SGR sequences on a host whose pagers show none.
    bool KeepsColours = false;
    bool Finished = false;
    bool WrittenAfterItsEnd = false;
    // Its user quit it, and the program heard of it.
    bool Quit = false;
    // What the program wrote to standard error while the pager ran, over its screen.
    std::string ErrorsWhileRunning;
  };
  bool PagersStart = true;
  // The user of a pager quits it once it has shown this many bytes: the write that goes past
  // them finds its reader gone.
  std::optional<std::size_t> PagerQuitsAfter;
  // A pager's Finish fails with this message, as one that did not show the text.
  std::optional<std::string> PagerFailsWith;
  std::list<StartedPager> Pagers;
  std::unique_ptr<platform::TextSink> StartPager(std::string_view command,
                                                 bool keep_colours) override;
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
  platform::Fault TryPlaceNew(std::string_view replacement, std::string_view name) override {
    return platform::PlaceMemoryFile(Files, replacement, name);
  }
  platform::Fault TryRemove(const std::string& name) override {
    return platform::RemoveMemoryFile(Files, name);
  }

 private:
  class StandardErrorSink final : public platform::TextSink {
   public:
    explicit StandardErrorSink(MemoryHost& host) : host_(host) {}
    void Write(std::string_view text) override { host_.WriteStandardError(text); }
    void Finish() override {}

   private:
    MemoryHost& host_;
  };
  std::optional<StringText> output_text_;
  std::optional<StandardErrorSink> error_text_;
  std::optional<platform::ConsoleText> console_text_;
};

}  // namespace tiding::testing
