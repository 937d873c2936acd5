// The host of a POSIX system.
#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigaction is POSIX's
#include <unistd.h>

#include "platform/file_posix.h"
#include "platform/host.h"
#include "platform/posix_write.h"
#include "platform/terminal_posix.h"

namespace tiding::platform {
namespace {

class PosixHost final : public Host {
 public:
  PosixHost()
      : input_is_console_(::isatty(STDIN_FILENO) == 1),
        output_is_console_(::isatty(STDOUT_FILENO) == 1),
        terminal_(MakePosixTerminal(output_is_console_)) {
    // A reader of standard output that has gone must not cost the bulletin, and a write past
    // the file-size limit is a full disk, not the end of the process.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
  }

  Opened TryOpenForReading(std::string_view name) override { return OpenPosixFileForReading(name); }
  Opened TryOpenForWriting(std::string_view name) override { return OpenPosixFileForWriting(name); }

  bool StandardInputIsConsole() override { return input_is_console_; }
  bool StandardOutputIsConsole() override { return output_is_console_; }

  void WriteStandardOutput(std::string_view bytes) override {
    WriteIgnoringFaults(STDOUT_FILENO, bytes);
  }

  Terminal& terminal() override { return *terminal_; }

  void IgnoreBreakKeys() override {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &break_keys_before_);
  }
  void RestoreBreakKeys() override { ::sigaction(SIGINT, &break_keys_before_, nullptr); }

 private:
  bool input_is_console_;
  bool output_is_console_;
  std::unique_ptr<Terminal> terminal_;
  struct sigaction break_keys_before_ {};
};

}  // namespace

std::unique_ptr<Host> MakeHost() { return std::make_unique<PosixHost>(); }

std::string ArgumentText(int argc, const char* const* argv) {
  std::string text;
  for (int index = 1; index < argc; ++index) {
    if (index > 1) text += ' ';
    text += argv[index];
  }
  return text;
}

}  // namespace tiding::platform
