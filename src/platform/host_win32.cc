// The host of a Windows system.
#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>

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

// The bytes as they are: no text mode, so no CR is added before an LF.
void WriteTo(HANDLE stream, std::string_view bytes) {
  while (!bytes.empty() && stream != nullptr && stream != INVALID_HANDLE_VALUE) {
    DWORD put = 0;
    if (!::WriteFile(stream, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) ||
        put == 0) {
      return;
    }
    bytes.remove_prefix(put);
  }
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

  void WriteStandardOutput(std::string_view bytes) override {
    WriteTo(::GetStdHandle(STD_OUTPUT_HANDLE), bytes);
  }

  void WriteStandardError(std::string_view bytes) override {
    WriteTo(::GetStdHandle(STD_ERROR_HANDLE), bytes);
  }

  // The console shows SGR sequences once it is asked to process them.
  bool StandardOutputShowsColour() override {
    HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (!output_is_console_ || !::GetConsoleMode(output, &mode)) return false;
    return ::SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  }

  std::optional<std::string> EnvironmentVariable(std::string_view name) override {
    std::wstring wide_name = WideText(name);
    DWORD length = ::GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    if (length == 0) return std::nullopt;
    std::wstring value(length, L'\0');
    length = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(), length);
    value.resize(length);
    return Utf8Text(value);
  }

  Terminal& Screen() override { return terminal_; }

  void Pause(std::chrono::milliseconds length) override {
    ::Sleep(static_cast<DWORD>(length.count()));
  }

  bool RunWithInput(std::string_view command, std::string_view text) override {
    FILE* input = ::_wpopen(WideText(command).c_str(), L"wb");
    if (input == nullptr) return false;
    std::fwrite(text.data(), 1, text.size(), input);
    return ::_pclose(input) == 0;
  }

  void IgnoreBreakKeys() override { WindowsTerminal::IgnoreBreakKeys(); }
  void RestoreBreakKeys() override { WindowsTerminal::RestoreBreakKeys(); }

  LookedUp TryLookUp(std::string_view name) override { return LookUpWindowsFile(name); }
  Temporary TryCreateTemporaryBeside(std::string_view beside, const FileStamp& like) override {
    return CreateWindowsTemporaryBeside(beside, like);
  }
  Fault TryReplace(std::string_view replacement, std::string_view original,
                   std::string_view backup) override {
    return ReplaceWindowsFile(replacement, original, backup);
  }
  Fault TryRemove(const std::string& name) override { return RemoveWindowsFile(name); }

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
