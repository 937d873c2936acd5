// Runs programs as a user would: the built program in a directory of the test's, with its standard
// output captured and no standard input; and the tools the tests drive, such as tmux.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tiding::testing {

struct ProgramResult {
  int exit_code;  // -1 when the program did not exit of itself
  std::string standard_output;
};

// Runs the command (found on PATH) in the directory; standard output goes to output_file, or is
// captured when that is empty.
ProgramResult RunCommandIn(const std::filesystem::path& directory,
                           const std::vector<std::string>& command,
                           const std::filesystem::path& output_file = {});

struct ProgramRun {
  std::vector<std::string> arguments = {};
  // Commands put in front of the program, such as {"prlimit", "--fsize=4096"}.
  std::vector<std::string> wrapper = {};
  std::filesystem::path output_file = {};
};

ProgramResult RunTidingIn(const std::filesystem::path& directory, const ProgramRun& run = {});

// The path of the built program.
std::filesystem::path TidingProgram();
// A file of the source tree, by its path from the tree's top.
std::filesystem::path SourceFile(const std::string& path);
// Whether a command is on PATH.
bool HasCommand(const std::string& name);

}  // namespace tiding::testing
