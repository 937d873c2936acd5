// A real terminal for the tests: a tmux pane of a fixed size on a tmux server of the test's own.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/eventually.h"
#include "support/sgr_screen.h"

namespace tiding::testing {

class TmuxPane {
 public:
  // Runs the shell command in a new pane, in the directory, with a UTF-8 locale. Its exit status
  // is recorded, and the pane stays as the command left it.
  TmuxPane(const std::filesystem::path& directory, const std::string& command, int columns = 80,
           int rows = 25);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  std::vector<std::string> Rows();
  ScreenRows Cells();
  // Row and column of the cursor, from 1.
  std::pair<int, int> Cursor();
  // Keys by tmux's names ("C-c", "Enter"), or literal text after "-l".
  void SendKeys(const std::vector<std::string>& keys);
  std::optional<int> ExitStatus() const;
  bool ShowsText(const std::string& text);

 private:
  std::string Tmux(std::vector<std::string> arguments);

  std::string socket_;
  std::filesystem::path status_file_;
};

// The text quoted for sh.
std::string ShellQuote(const std::string& text);

}  // namespace tiding::testing
