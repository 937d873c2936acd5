// The host of a Windows system.
#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/file_win32.h"
#include "platform/host.h"
#include "platform/terminal_win32.h"
#include "platform/wide_text_win32.h"

namespace tiding::platform {
namespace {

// A person is watching a stream when it is a console: GetConsoleMode answers only for one. (A
// null device is a character device too, so its file type does not tell.)
bool IsConsole(DWORD stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(stream), &mode) != 0;
}

class WindowsHost final : public Host {
 public:
  WindowsHost()
      : input_is_console_(IsConsole(STD_INPUT_HANDLE)),
        output_is_console_(IsConsole(STD_OUTPUT_HANDLE)),
        terminal_(output_is_console_) {}

  Opened TryOpenForReading(std::string_view name) override {
    return OpenWindowsFileForReading(name);
  }
  Opened TryOpenForWriting(std::string_view name) override {
    return OpenWindowsFileForWriting(name);
  }

  // From the wide command line, as UTF-8, split as the C run-time splits it.
  std::vector<std::string> Arguments() override {
    std::vector<std::string> words;
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return words;
    for (int index = 1; index < count; ++index) words.push_back(Utf8Text(wide[index]));
    ::LocalFree(static_cast<HLOCAL>(wide));
    return words;
  }

  bool StandardInputIsConsole() override { return input_is_console_; }
  bool StandardOutputIsConsole() override { return output_is_console_; }

  // The bytes as they are: no text mode, so no CR is added before an LF.
  void WriteStandardOutput(std::string_view bytes) override {
    HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    while (!bytes.empty() && output != nullptr && output != INVALID_HANDLE_VALUE) {
      DWORD put = 0;
      if (!::WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) ||
          put == 0) {
        return;
      }
      bytes.remove_prefix(put);
    }
  }

  Terminal& Screen() override { return terminal_; }

  void Pause(std::chrono::milliseconds length) override {
    ::Sleep(static_cast<DWORD>(length.count()));
  }

  void IgnoreBreakKeys() override { WindowsTerminal::IgnoreBreakKeys(); }
  void RestoreBreakKeys() override { WindowsTerminal::RestoreBreakKeys(); }

 private:
  bool input_is_console_;
  bool output_is_console_;
  WindowsTerminal terminal_;
};

}  // namespace

Host& SystemHost(int /*argc*/, const char* const* /*argv*/) {
  static WindowsHost host;
  return host;
}

}  // namespace tiding::platform
