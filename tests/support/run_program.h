// Runs programs as a user would: the built program in a directory of the test's, with its standard
// output captured and no standard input; and the tools the tests drive, such as tmux.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/source_tree.h"

namespace tiding::testing {

struct ProgramResult {
  int ExitCode;  // -1 when the program did not exit of itself
  std::string StandardOutput;
};

// A command (found on PATH) started in a directory with no standard input; standard output goes
// to output_file, or to a pipe that the test reads when that is empty.
class RunningProgram {
 public:
  RunningProgram(const std::filesystem::path& directory, const std::vector<std::string>& command,
                 const std::filesystem::path& output_file = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  void Signal(int signal_number) const;
  // Waits for output and returns up to `at_most` bytes of it.
  std::string ReadOutput(std::size_t at_most) const;
  // The reader of standard output goes away, as `head` does.
  void CloseOutput();
  // Reads the rest of the output, unless it was closed, and waits for the end.
  ProgramResult Finish();

 private:
  int pid_ = -1;
  int output_ = -1;
};

ProgramResult RunCommandIn(const std::filesystem::path& directory,
                           const std::vector<std::string>& command,
                           const std::filesystem::path& output_file = {});

// A build of tiding as a command: the program built here, or the Windows build's tiding.exe run
// under wine.
struct BuiltProgram {
  std::string Name;
  std::vector<std::string> Command;
  // Why it cannot run on this machine; empty when it can.
  std::string Missing;
  // A companion of the Windows build writes Windows text, in the code page with CR LF line ends:
  // it is run with --utf-8, and its CR LF read as LF, so that its text compares with the native
  // build's. (The console tests look at the code page itself.)
  bool WindowsText = false;
};

inline void PrintTo(const BuiltProgram& program, std::ostream* out) { *out << program.Name; }

// What the program wrote, its CR LF read as LF where it writes Windows text; RunBuiltIn and
// RunRedirectedIn give it so.
std::string AsNativeText(const BuiltProgram& program, std::string text);
ProgramResult AsNativeText(const BuiltProgram& program, ProgramResult result);

const BuiltProgram& NativeTiding();
const BuiltProgram& WindowsTiding();
// The programs beside tiding, by name ("tiding-check"), in each build.
BuiltProgram NativeCompanion(const std::string& name);
BuiltProgram WindowsCompanion(const std::string& name);

struct ProgramRun {
  std::vector<std::string> Arguments = {};
  const BuiltProgram& Program = NativeTiding();
  // Commands put in front of the program, such as {"prlimit", "--fsize=4096"}.
  std::vector<std::string> Wrapper = {};
  std::filesystem::path OutputFile = {};
};

ProgramResult RunTidingIn(const std::filesystem::path& directory, const ProgramRun& run = {});
// A built program, with these arguments.
ProgramResult RunBuiltIn(const std::filesystem::path& directory, const BuiltProgram& program,
                         const std::vector<std::string>& arguments);
std::vector<std::string> TidingCommand(const ProgramRun& run);
// A real fault of standard output, and the host's words for it: the system's own for the program
// built here, wine's for the Windows build.
struct StandardOutputFault {
  std::string Redirection;
  std::string NativeWords;
  std::string WindowsWords;
  const std::string& WordsOf(const BuiltProgram& program) const {
    return program.Name == "Windows" ? WindowsWords : NativeWords;
  }
};

// A full disk and a closed standard output.
inline const std::vector<StandardOutputFault> kStandardOutputFaults = {
    {"> /dev/full", "No space left on device", "Disk full"},
    {">&-", "Bad file descriptor", "Invalid handle"},
};

// A built program whose standard output sh redirects as `redirection` says ("> /dev/full",
// ">&-"); the result's output is what the program wrote to standard error.
ProgramResult RunRedirectedIn(const std::filesystem::path& directory, const BuiltProgram& program,
                              const std::vector<std::string>& arguments,
                              const std::string& redirection);

// The path of the built program.
std::filesystem::path TidingProgram();
// Whether a command is on PATH.
bool HasCommand(const std::string& name);

}  // namespace tiding::testing
