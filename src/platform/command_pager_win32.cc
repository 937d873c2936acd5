#include "platform/command_pager_win32.h"

#include <windows.h>

#include <array>
#include <cwchar>
#include <optional>
#include <string>

#include "platform/handle_text_win32.h"
#include "platform/output_failure.h"
#include "platform/wide_text_win32.h"

namespace tiding::platform {
namespace {

// What cmd.exe gives for a command it does not know, and what a process that Ctrl-C ended
// exits with.
constexpr DWORD kNoSuchCommand = 9009;
constexpr DWORD kEndedByCtrlC = 0xC000013A;

class CommandPager final : public TextSink {
 public:
  CommandPager(std::string_view command, HANDLE input, PROCESS_INFORMATION process,
               CodePage* code_page, bool keep_colours)
      : command_(command),
        input_(input),
        input_text_(input, false, true),
        text_(input_text_, code_page, keep_colours),
        process_(process) {}
  ~CommandPager() override { End(); }
  CommandPager(const CommandPager&) = delete;
  CommandPager& operator=(const CommandPager&) = delete;

  // A pager whose user quit it takes nothing more: the write that finds it gone throws
  // ReaderGone, and what is written after is dropped.
  void Write(std::string_view text) override {
    if (input_ == nullptr) return;
    try {
      text_.Write(text);
    } catch (const ReaderGone&) {
      CloseInput();
      throw;
    }
  }

  // A pager that the command interpreter could not run, or that ended with a failure, did not
  // show the text; Ctrl-C ends some pagers, as their user meant.
  void Finish() override {
    std::optional<DWORD> code = End();
    if (!code || *code == 0 || *code == kEndedByCtrlC) return;
    if (*code == kNoSuchCommand) FailPager(command_, "could not be run");
    FailPager(command_, "ended with exit status " + std::to_string(*code));
  }

 private:
  void CloseInput() {
    if (input_ != nullptr) ::CloseHandle(input_);
    input_ = nullptr;
  }

  // Ends the pager's input and waits for the pager's end: its exit code, or none once it has
  // been waited for.
  std::optional<DWORD> End() {
    CloseInput();
    if (process_.hProcess == nullptr) return std::nullopt;
    ::WaitForSingleObject(process_.hProcess, INFINITE);
    DWORD code = 0;
    if (!::GetExitCodeProcess(process_.hProcess, &code)) code = 0;
    ::CloseHandle(process_.hProcess);
    ::CloseHandle(process_.hThread);
    process_.hProcess = nullptr;
    return code;
  }

  std::string command_;
  HANDLE input_;
  HandleText input_text_;
  RedirectedText text_;
  PROCESS_INFORMATION process_;
};

// A copy of a standard handle that a child inherits: the process's own may not be inheritable,
// as a console's is not. None where the process has no such stream.
HANDLE Inherited(DWORD stream) {
  HANDLE copy = nullptr;
  if (!::DuplicateHandle(::GetCurrentProcess(), ::GetStdHandle(stream), ::GetCurrentProcess(),
                         &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
    return nullptr;
  }
  return copy;
}

}  // namespace

std::unique_ptr<TextSink> StartCommandPager(std::string_view command, CodePage* code_page,
                                            bool keep_colours) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!::CreatePipe(&read_end, &write_end, &inherited, 0)) return nullptr;
  // The pager inherits the end it reads, and nothing of the one written here.
  ::SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = read_end;
  startup.hStdOutput = Inherited(STD_OUTPUT_HANDLE);
  startup.hStdError = Inherited(STD_ERROR_HANDLE);
  std::array<wchar_t, MAX_PATH> interpreter{};
  if (::GetEnvironmentVariableW(L"ComSpec", interpreter.data(), MAX_PATH) == 0 ||
      interpreter[0] == L'\0') {
    std::wcscpy(interpreter.data(), L"cmd.exe");
  }
  std::wstring line = L"\"" + std::wstring(interpreter.data()) + L"\" /c " + WideText(command);
  // The text's colours are SGR sequences: less shows them as colours only with -R. The pager
  // inherits LESS=R, which is taken back from this process at once.
  bool less_unset = ::GetEnvironmentVariableW(L"LESS", nullptr, 0) == 0;
  if (less_unset) ::SetEnvironmentVariableW(L"LESS", L"R");
  PROCESS_INFORMATION process{};
  BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                  &startup, &process);
  if (less_unset) ::SetEnvironmentVariableW(L"LESS", nullptr);
  for (HANDLE handle : {read_end, startup.hStdOutput, startup.hStdError}) {
    if (handle != nullptr) ::CloseHandle(handle);
  }
  if (!started) {
    ::CloseHandle(write_end);
    return nullptr;
  }
  return std::make_unique<CommandPager>(command, write_end, process, code_page, keep_colours);
}

}  // namespace tiding::platform
