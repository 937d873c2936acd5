// The host of a Windows system.
#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

#include <array>
#include <cstdio>
#include <memory>

#include "platform/code_page_win32.h"
#include "platform/command_pager_win32.h"
#include "platform/console_pager.h"
#include "platform/console_text.h"
#include "platform/console_win32.h"
#include "platform/file_win32.h"
#include "platform/handle_text_win32.h"
#include "platform/host.h"
#include "platform/output_failure.h"
#include "platform/redirected_text.h"
#include "platform/standard_text.h"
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

// Whether the console is the program's own, made for it and closed at its end: Explorer's,
// after a double-click or a file dropped on the program. It is then the console's only process,
// and its window is visible: a scheduled task's console is hidden, and one made with
// CREATE_NO_WINDOW has none. In a command prompt or a batch file the command interpreter shares
// it.
bool ConsoleIsOwn() {
  std::array<DWORD, 2> processes{};
  if (::GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size())) != 1) {
    return false;
  }
  HWND window = ::GetConsoleWindow();
  return window != nullptr && ::IsWindowVisible(window) != 0;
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
        console_is_own_(input_is_console_ && output_is_console_ && ConsoleIsOwn()),
        error_is_console_(IsConsole(STD_ERROR_HANDLE)),
        terminal_(output_is_console_),
        output_console_(::GetStdHandle(STD_OUTPUT_HANDLE), ::GetStdHandle(STD_INPUT_HANDLE)),
        error_console_(::GetStdHandle(STD_ERROR_HANDLE), ::GetStdHandle(STD_INPUT_HANDLE)),
        output_console_text_(output_console_),
        error_console_text_(error_console_),
        output_file_text_(::GetStdHandle(STD_OUTPUT_HANDLE), true),
        error_file_text_(::GetStdHandle(STD_ERROR_HANDLE), false),
        text_code_page_(TextCodePage()),
        code_page_(text_code_page_ == CP_UTF8 ? nullptr : &windows_code_page_),
        windows_code_page_(text_code_page_),
        // SGR sequences reach a file only where --color=always put them there.
        output_redirected_(output_file_text_, code_page_, true),
        error_redirected_(error_file_text_, code_page_, false),
        standard_text_(
            output_is_console_ ? static_cast<TextSink&>(output_console_text_) : output_redirected_,
            !output_is_console_,
            error_is_console_ ? static_cast<TextSink&>(error_console_text_) : error_redirected_) {}

  Opened TryOpenForReading(std::string_view name) override {
    return OpenWindowsFileForReading(name);
  }
  Opened TryOpenForWriting(std::string_view name) override {
    return OpenWindowsFileForWriting(name);
  }
  Opened TryOpenStandardInput() override { return OpenWindowsStandardInput(); }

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

  // The companions' text shows its colours on any console, as its attributes.
  bool StandardOutputShowsColour() override { return output_is_console_; }

  std::optional<std::string> EnvironmentVariable(std::string_view name) override {
    std::wstring wide_name = WideText(name);
    DWORD length = ::GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    if (length == 0) return std::nullopt;
    std::wstring value(length, L'\0');
    length = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(), length);
    value.resize(length);
    return Utf8Text(value);
  }

  TextSink& StandardOutputText() override { return standard_text_.Output(); }
  TextSink& StandardErrorText() override { return standard_text_.Error(); }
  void WriteTextInUtf8() override {
    code_page_ = nullptr;
    output_redirected_.InUtf8();
    error_redirected_.InUtf8();
  }
  void WriteStandardOutputAsIs() override { output_redirected_.AsIs(); }

  Terminal& Screen() override { return terminal_; }

  void WaitBeforeClosing() override {
    if (!console_is_own_) return;
    try {
      output_console_.Write(u"\nPress any key to close this window.");
      output_console_.ReadKey();
    } catch (const OutputFailure&) {
      // A console that takes no text shows no prompt either.
    }
  }

  void Pause(std::chrono::milliseconds length) override {
    ::Sleep(static_cast<DWORD>(length.count()));
  }

  // PAGER's command when it is set; else the console's own pager, where standard output and
  // standard input are the console.
  std::unique_ptr<TextSink> StartPager(std::string_view command, bool keep_colours) override {
    if (EnvironmentVariable("PAGER")) return StartCommandPager(command, code_page_, keep_colours);
    if (!output_is_console_ || !input_is_console_) return nullptr;
    return std::make_unique<ConsolePager>(output_console_, StandardOutputText());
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
  Fault TryPlaceNew(std::string_view replacement, std::string_view name) override {
    return PlaceWindowsFile(replacement, name);
  }
  Fault TryRemove(const std::string& name) override { return RemoveWindowsFile(name); }

 private:
  bool input_is_console_;
  bool output_is_console_;
  bool console_is_own_;
  bool error_is_console_;
  WindowsTerminal terminal_;
  WindowsConsole output_console_;
  WindowsConsole error_console_;
  ConsoleText output_console_text_;
  ConsoleText error_console_text_;
  HandleText output_file_text_;
  HandleText error_file_text_;
  UINT text_code_page_;
  CodePage* code_page_;  // none for UTF-8
  WindowsCodePage windows_code_page_;
  RedirectedText output_redirected_;
  RedirectedText error_redirected_;
  StandardText standard_text_;
};

}  // namespace

Host& SystemHost(int /*argc*/, const char* const* /*argv*/) {
  static WindowsHost host;
  return host;
}

}  // namespace tiding::platform
