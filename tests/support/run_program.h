// Runs the built program as a user would: in a directory of the test's, with its standard output
// captured and no standard input.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tiding::testing {

struct ProgramRun {
  std::vector<std::string> arguments = {};
  // Commands put in front of the program, such as {"prlimit", "--fsize=4096"}.
  std::vector<std::string> wrapper = {};
  // The file that standard output goes to; empty: captured through a pipe.
  std::filesystem::path output_file = {};
};

struct ProgramResult {
  int exit_code;  // -1 when the program did not exit of itself
  std::string standard_output;
};

ProgramResult RunTidingIn(const std::filesystem::path& directory, const ProgramRun& run = {});

// The path of the built program.
std::filesystem::path TidingProgram();
// A file of the source tree, by its path from the tree's top.
std::filesystem::path SourceFile(const std::string& path);

}  // namespace tiding::testing
