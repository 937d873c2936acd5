#include "support/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace tiding::testing {

std::filesystem::path TidingProgram() { return TIDING_PROGRAM; }

std::filesystem::path SourceFile(const std::string& path) {
  return std::filesystem::path(TIDING_SOURCE_DIR) / path;
}

bool HasCommand(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path == nullptr ? "" : path);
  for (std::string directory; std::getline(directories, directory, ':');) {
    if (::access((std::filesystem::path(directory) / name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

ProgramResult RunCommandIn(const std::filesystem::path& directory,
                           const std::vector<std::string>& command,
                           const std::filesystem::path& output_file) {
  std::vector<std::string> words = command;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  pid_t child = ::fork();
  if (child == 0) {
    int input = ::open("/dev/null", O_RDONLY);
    int output = output_file.empty()
                     ? pipe_ends[1]
                     : ::open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || output < 0 || ::chdir(directory.c_str()) != 0) ::_exit(126);
    ::dup2(input, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipe_ends[1]);
  ProgramResult result{-1, {}};
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) != 0;) {
    if (got > 0) result.standard_output.append(buffer, static_cast<std::size_t>(got));
    if (got < 0 && errno != EINTR) break;
  }
  ::close(pipe_ends[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

ProgramResult RunTidingIn(const std::filesystem::path& directory, const ProgramRun& run) {
  std::vector<std::string> command = run.wrapper;
  command.push_back(TidingProgram().string());
  command.insert(command.end(), run.arguments.begin(), run.arguments.end());
  return RunCommandIn(directory, command, run.output_file);
}

}  // namespace tiding::testing
