/*
 * Gives each pane a tmux server of its own, drives it with tmux commands and reads text, colours
 * and cursor back from their output. The constructor starts a detached session whose shell runs
 * the command, writes its exit status to a file in the directory and then sleeps, so that the
 * screen can still be read. Nothing here waits for the command, so a test polls ExitStatus or
 * ShowsText before it relies on the rows.
 */
#include "support/tmux_pane.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <thread>

#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tiding::testing {

// Each quote inside closes the quoting, adds an escaped quote and reopens it: it's becomes
// 'it'\''s'.
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char character : text)
    quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
  return quoted + "'";
}

TmuxPane::TmuxPane(const std::filesystem::path& directory, const std::string& command, int columns,
                   int rows)
    : status_file_(directory / "exit-status") {
  static std::atomic<int> panes{0};
  // The process id separates test processes running at once, the counter the panes within one.
  socket_ = "tiding-test-" + std::to_string(::getpid()) + "-" + std::to_string(++panes);
  // The shell survives Ctrl-C to record the status; the trap is not inherited by the program.
  std::string script = "cd " + ShellQuote(directory.string()) + " && trap : INT && " + command +
                       "; echo $? > exit-status.new && mv exit-status.new exit-status;" +
                       " exec sleep 3600";
  Tmux({"new-session", "-d", "-s", "test", "-x", std::to_string(columns), "-y",
        std::to_string(rows), "env LANG=C.UTF-8 LC_ALL=C.UTF-8 sh -c " + ShellQuote(script)});
}

TmuxPane::~TmuxPane() { Tmux({"kill-server"}); }

std::string TmuxPane::Tmux(std::vector<std::string> arguments) {
  // Without TMUX, and with a socket name and an empty configuration, neither a surrounding tmux
  // nor the user's settings play a part.
  std::vector<std::string> command = {"env",      "-u", "TMUX", "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                                      "tmux",     "-u", "-L",   socket_,        "-f",
                                      "/dev/null"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunCommandIn("/", command).StandardOutput;
}

std::vector<std::string> TmuxPane::Rows() {
  std::vector<std::string> rows;
  std::istringstream lines(Tmux({"capture-pane", "-p", "-t", "test"}));
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
}

ScreenRows TmuxPane::Cells() {
  return ParseSgrRows(Tmux({"capture-pane", "-p", "-e", "-t", "test"}));
}

std::pair<int, int> TmuxPane::Cursor() {
  std::istringstream position(
      Tmux({"display-message", "-p", "-t", "test", "#{cursor_y} #{cursor_x}"}));
  int row = 0;
  int column = 0;
  position >> row >> column;
  // tmux counts from 0, so "7 0" becomes {8, 1}.
  return {row + 1, column + 1};
}

void TmuxPane::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", "test"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Tmux(arguments);
}

std::optional<int> TmuxPane::ExitStatus() const {
  // The shell renames the finished file into place, so a file that exists is complete. One left by
  // an earlier pane would count too.
  if (!std::filesystem::exists(status_file_)) return std::nullopt;
  return std::stoi(ReadFile(status_file_));
}

bool TmuxPane::ShowsText(const std::string& text) {
  std::vector<std::string> rows = Rows();
  return std::ranges::any_of(
      rows, [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

}  // namespace tiding::testing
