// The host of a POSIX system.
#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigaction is POSIX's
#include <sys/wait.h>
#include <time.h>  // NOLINT(modernize-deprecated-headers): nanosleep is POSIX's
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/descriptor_text_posix.h"
#include "platform/file_posix.h"
#include "platform/host.h"
#include "platform/output_failure.h"
#include "platform/posix_write.h"
#include "platform/standard_text.h"
#include "platform/terminal_posix.h"

namespace tiding::platform {
namespace {

// The pager that runs, and what Ctrl-C did before it ran, for the break key's handler; with the
// pager's wait status, should the handler have taken it. One pager runs at a time.
volatile std::sig_atomic_t running_pager = 0;
struct sigaction break_key_before {};
volatile std::sig_atomic_t pager_status_taken = 0;
volatile std::sig_atomic_t taken_pager_status = 0;

// Ctrl-C is the pager's while it runs, which ends a search with it, and must not end this
// program under it. Once the pager has ended, Ctrl-C does what it did before, at once.
extern "C" void OnBreakKeyDuringPager(int /*signal_number*/) {
  int error = errno;
  int status = 0;
  pid_t ended = ::waitpid(running_pager, &status, WNOHANG);
  if (ended != 0) {
    if (ended == running_pager) {
      taken_pager_status = status;
      pager_status_taken = 1;
    }
    ::sigaction(SIGINT, &break_key_before, nullptr);
    ::raise(SIGINT);
  }
  errno = error;
}

// A pager's standard input, and the wait for its end. A pager whose user quit it takes nothing
// more: the write that finds it gone throws ReaderGone, and what is written after is dropped.
class PosixPager final : public TextSink {
 public:
  PosixPager(std::string_view command, int input, pid_t child)
      : command_(command), input_(input), input_text_(input, false, true), child_(child) {
    running_pager = child;
    pager_status_taken = 0;
    struct sigaction handler {};
    handler.sa_handler = OnBreakKeyDuringPager;
    ::sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &handler, &break_key_before);
  }
  ~PosixPager() override { End(); }
  PosixPager(const PosixPager&) = delete;
  PosixPager& operator=(const PosixPager&) = delete;

  void Write(std::string_view text) override {
    if (input_ < 0) return;
    try {
      input_text_.Write(text);
    } catch (const ReaderGone&) {
      CloseInput();
      throw;
    }
  }

  // A pager that the shell could not run, or that ended with a failure, did not show the text.
  void Finish() override {
    std::optional<int> status = End();
    if (!status) return;
    if (WIFEXITED(*status)) {
      int code = WEXITSTATUS(*status);
      // The shell's own: a command that is not found, or cannot be run.
      if (code == 126 || code == 127) FailPager(command_, "could not be run");
      if (code != 0) FailPager(command_, "ended with exit status " + std::to_string(code));
    }
    // Ctrl-C ends some pagers, as their user meant.
    if (WIFSIGNALED(*status) && WTERMSIG(*status) != SIGINT) {
      FailPager(command_, "was ended by signal " + std::to_string(WTERMSIG(*status)) + " (" +
                              ::strsignal(WTERMSIG(*status)) + ")");
    }
  }

 private:
  void CloseInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }

  // Ends the pager's input, waits for the pager's end and gives Ctrl-C back: the pager's wait
  // status, or none once it has been waited for.
  std::optional<int> End() {
    if (child_ < 0) return std::nullopt;
    CloseInput();
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(child_, &status, 0)) < 0 && errno == EINTR) {
    }
    ::sigaction(SIGINT, &break_key_before, nullptr);
    running_pager = 0;
    child_ = -1;
    if (ended < 0) {
      // The break key's handler found it ended, and took its status.
      if (pager_status_taken == 0) return std::nullopt;
      status = taken_pager_status;
    }
    return status;
  }

  std::string command_;
  int input_;
  DescriptorText input_text_;
  pid_t child_;
};

class PosixHost final : public Host {
 public:
  PosixHost(int argc, const char* const* argv)
      : argc_(argc),
        argv_(argv),
        input_is_console_(::isatty(STDIN_FILENO) == 1),
        output_is_console_(::isatty(STDOUT_FILENO) == 1),
        terminal_(output_is_console_),
        standard_text_(output_text_, !output_is_console_, error_text_) {
    // A reader of standard output that has gone must not cost the bulletin, and a write past
    // the file-size limit is a full disk, not the end of the process.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
  }

  Opened TryOpenForReading(std::string_view name) override { return OpenPosixFileForReading(name); }
  Opened TryOpenForWriting(std::string_view name) override { return OpenPosixFileForWriting(name); }
  Opened TryOpenStandardInput() override { return OpenPosixStandardInput(); }

  std::vector<std::string> Arguments() override {
    std::vector<std::string> words;
    for (int index = 1; index < argc_; ++index) words.emplace_back(argv_[index]);
    return words;
  }

  bool StandardInputIsConsole() override { return input_is_console_; }
  bool StandardOutputIsConsole() override { return output_is_console_; }

  void WriteStandardOutput(std::string_view bytes) override {
    WriteIgnoringFaults(STDOUT_FILENO, bytes);
  }
  void WriteStandardError(std::string_view bytes) override {
    WriteIgnoringFaults(STDERR_FILENO, bytes);
  }

  bool StandardOutputShowsColour() override {
    // An empty TERM names no terminal, as an unset one does.
    std::optional<std::string> term = EnvironmentVariable("TERM");
    return output_is_console_ && term && !term->empty() && *term != "dumb";
  }

  std::optional<std::string> EnvironmentVariable(std::string_view name) override {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return value;
  }

  TextSink& StandardOutputText() override { return standard_text_.Output(); }
  TextSink& StandardErrorText() override { return standard_text_.Error(); }
  // Text is UTF-8 with LF here, as the companions make it.
  void WriteTextInUtf8() override {}
  void WriteStandardOutputAsIs() override {}

  Terminal& Screen() override { return terminal_; }
  // A terminal window stays open after its program's end, or was opened for it by a user who
  // asked it to close.
  void WaitBeforeClosing() override {}

  void Pause(std::chrono::milliseconds length) override {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(length);
    struct timespec left {
      seconds.count(), std::chrono::nanoseconds(length - seconds).count()
    };
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }

  std::unique_ptr<TextSink> StartPager(std::string_view command, bool /*keep_colours*/) override {
    std::string shell_command(command);
    std::array<int, 2> pipe_ends{};
    if (::pipe(pipe_ends.data()) != 0) return nullptr;
    pid_t child = ::fork();
    if (child < 0) {
      ::close(pipe_ends[0]);
      ::close(pipe_ends[1]);
      return nullptr;
    }
    if (child == 0) {
      ::dup2(pipe_ends[0], STDIN_FILENO);
      ::close(pipe_ends[0]);
      ::close(pipe_ends[1]);
      // The text's colours are SGR sequences: less shows them as colours only with -R.
      ::setenv("LESS", "R", 0);
      ::execl("/bin/sh", "sh", "-c", shell_command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipe_ends[0]);
    return std::make_unique<PosixPager>(command, pipe_ends[1], child);
  }

  void IgnoreBreakKeys() override {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &break_keys_before_);
  }
  void RestoreBreakKeys() override { ::sigaction(SIGINT, &break_keys_before_, nullptr); }

  LookedUp TryLookUp(std::string_view name) override { return LookUpPosixFile(name); }
  Temporary TryCreateTemporaryBeside(std::string_view beside, const FileStamp& like) override {
    return CreatePosixTemporaryBeside(beside, like);
  }
  Fault TryReplace(std::string_view replacement, std::string_view original,
                   std::string_view backup) override {
    return ReplacePosixFile(replacement, original, backup);
  }
  Fault TryPlaceNew(std::string_view replacement, std::string_view name) override {
    return PlacePosixFile(replacement, name);
  }
  Fault TryRemove(const std::string& name) override { return RemovePosixFile(name); }

 private:
  int argc_;
  const char* const* argv_;
  bool input_is_console_;
  bool output_is_console_;
  PosixTerminal terminal_;
  DescriptorText output_text_{STDOUT_FILENO, true};
  DescriptorText error_text_{STDERR_FILENO, false};
  StandardText standard_text_;
  struct sigaction break_keys_before_ {};
};

}  // namespace

Host& SystemHost(int argc, const char* const* argv) {
  static PosixHost host(argc, argv);
  return host;
}

}  // namespace tiding::platform
