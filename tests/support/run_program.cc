/*
 * Runs programs as child processes and collects their standard output and exit code. A
 * RunningProgram starts its child on construction, can be signalled and read while it runs, and is
 * drained and reaped by Finish; the destructor kills a child that was not finished. The functions
 * after it build command lines for native programs and for Windows ones under wine, run them
 * through RunCommandIn, and where asked turn CR LF in the output into LF.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace tiding::testing {

std::filesystem::path TidingProgram() { return TIDING_PROGRAM; }

bool HasCommand(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path == nullptr ? "" : path);
  for (std::string directory; std::getline(directories, directory, ':');) {
    // An empty entry in PATH leaves the bare name, which is looked up in the current directory.
    if (::access((std::filesystem::path(directory) / name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

RunningProgram::RunningProgram(const std::filesystem::path& directory,
                               const std::vector<std::string>& command,
                               const std::filesystem::path& output_file) {
  // execvp takes pointers to writable characters, so the words are copied, and the copy must stay
  // unchanged while argv points into it.
  std::vector<std::string> words = command;
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  pid_ = ::fork();
  if (pid_ == 0) {
    int input = ::open("/dev/null", O_RDONLY);
    // Opened before chdir, so a relative output file is found from the test's own directory, not
    // the program's.
    int output = output_file.empty()
                     ? pipe_ends[1]
                     : ::open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit, not exit, so the child does not flush stream buffers copied from the test. 126 tells
    // a failed setup from 127, a program that could not be started.
    if (input < 0 || output < 0 || ::chdir(directory.c_str()) != 0) ::_exit(126);
    ::dup2(input, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    // Only the three standard streams and default signal handling, as a shell gives a program.
    ::close_range(3, ~0U, 0);
    ::signal(SIGPIPE, SIG_DFL);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipe_ends[1]);
  // This process has closed its write end by now; if it were still open, reading would never come
  // to the end of the output.
  output_ = pipe_ends[0];
}

RunningProgram::~RunningProgram() {
  // Finish sets pid_ to -1, so a child already reaped is not signalled again.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    Finish();
  }
}

// To be called before Finish: pid_ is -1 afterwards, which kill takes as every process it may
// signal.
void RunningProgram::Signal(int signal_number) const { ::kill(pid_, signal_number); }

// Makes one read, so it may give fewer bytes than asked for. An empty string means the end of the
// output or a failed read.
std::string RunningProgram::ReadOutput(std::size_t at_most) const {
  std::string bytes(at_most, '\0');
  ssize_t got = 0;
  do {
    got = ::read(output_, bytes.data(), at_most);
  } while (got < 0 && errno == EINTR);
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

void RunningProgram::CloseOutput() {
  if (output_ >= 0) ::close(output_);
  output_ = -1;
}

// Reads to the end before waiting, since a child blocked on a full pipe would never exit. The end
// comes only when every process holding the write end has closed it. ExitCode stays -1 for a child
// ended by a signal.
ProgramResult RunningProgram::Finish() {
  ProgramResult result{-1, {}};
  while (output_ >= 0) {
    std::string bytes = ReadOutput(4096);
    if (bytes.empty()) CloseOutput();
    result.StandardOutput += bytes;
  }
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  return result;
}

ProgramResult RunCommandIn(const std::filesystem::path& directory,
                           const std::vector<std::string>& command,
                           const std::filesystem::path& output_file) {
  return RunningProgram(directory, command, output_file).Finish();
}

const BuiltProgram& NativeTiding() {
  static const BuiltProgram kProgram = {"Native", {TidingProgram().string()}, ""};
  return kProgram;
}

const BuiltProgram& WindowsTiding() {
  // tiding has its fixed command line and its own console lines.
  static const BuiltProgram kProgram = [] {
    BuiltProgram tiding = WindowsCompanion("tiding");
    // Drops "--utf-8", which WindowsCompanion puts last in the command; the two must change
    // together.
    tiding.Command.pop_back();
    tiding.WindowsText = false;
    return tiding;
  }();
  return kProgram;
}

BuiltProgram NativeCompanion(const std::string& name) {
  return {"Native", {(TidingProgram().parent_path() / name).string()}, ""};
}

std::string AsNativeText(const BuiltProgram& program, std::string text) {
  if (!program.WindowsText) return text;
  // After an erase the search goes on from the LF, so only one CR goes for each line end: "\r\r\n"
  // becomes "\r\n".
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.erase(at, 1);
  return text;
}

ProgramResult AsNativeText(const BuiltProgram& program, ProgramResult result) {
  result.StandardOutput = AsNativeText(program, std::move(result.StandardOutput));
  return result;
}

// Gives a program even when it cannot be run; Missing then says why, and is empty otherwise.
BuiltProgram WindowsCompanion(const std::string& name) {
  std::filesystem::path program = std::filesystem::path(TIDING_WINDOWS_BUILD) / (name + ".exe");
  BuiltProgram built = {"Windows", {TIDING_WINE_RUN, program.string(), "--utf-8"}, "", true};
  if (!HasCommand("wine")) {
    built.Missing = "wine is not installed";
  } else if (!std::filesystem::exists(program)) {
    built.Missing =
        program.string() + " is not built (cmake --workflow --preset windows builds it)";
  }
  return built;
}

std::vector<std::string> TidingCommand(const ProgramRun& run) {
  // The wrapper comes first, so that it gets the program and its arguments as its own arguments.
  std::vector<std::string> command = run.Wrapper;
  command.insert(command.end(), run.Program.Command.begin(), run.Program.Command.end());
  command.insert(command.end(), run.Arguments.begin(), run.Arguments.end());
  return command;
}

ProgramResult RunBuiltIn(const std::filesystem::path& directory, const BuiltProgram& program,
                         const std::vector<std::string>& arguments) {
  std::vector<std::string> command = program.Command;
  command.insert(command.end(), arguments.begin(), arguments.end());
  return AsNativeText(program, RunCommandIn(directory, command));
}

ProgramResult RunRedirectedIn(const std::filesystem::path& directory, const BuiltProgram& program,
                              const std::vector<std::string>& arguments,
                              const std::string& redirection) {
  // The second "sh" becomes $0 and the words after it "$@", so the shell does not split or expand
  // them, while the redirection is read as shell text. 2>&1 comes first, so standard error still
  // reaches the pipe when the redirection sends standard output elsewhere. With exec the exit code
  // is the program's own.
  std::vector<std::string> command = {"sh", "-c", "exec \"$@\" 2>&1 " + redirection, "sh"};
  command.insert(command.end(), program.Command.begin(), program.Command.end());
  command.insert(command.end(), arguments.begin(), arguments.end());
  return AsNativeText(program, RunCommandIn(directory, command));
}

ProgramResult RunTidingIn(const std::filesystem::path& directory, const ProgramRun& run) {
  ProgramResult result = RunCommandIn(directory, TidingCommand(run), run.OutputFile);
  // Under wine on a loaded machine a run has now and then ended at once with exit code 1 and no
  // output: wine did not start the program, which never ends so without a word. Such a run is
  // made once more.
  if (run.Program.Name == "Windows" && result.ExitCode == 1 && result.StandardOutput.empty() &&
      run.OutputFile.empty()) {
    // The second result stands, whatever it is. A run with an output file is not repeated, as its
    // captured output is empty in any case.
    result = RunCommandIn(directory, TidingCommand(run), run.OutputFile);
  }
  return result;
}

}  // namespace tiding::testing
