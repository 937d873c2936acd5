#include "platform/command_pager_win32.h"

#include <windows.h>

#include <array>
#include <cwchar>
#include <string>

#include "platform/handle_text_win32.h"
#include "platform/wide_text_win32.h"

namespace tiding::platform {
namespace {

class CommandPager final : public TextSink {
 public:
  CommandPager(HANDLE input, PROCESS_INFORMATION process) : input_(input), process_(process) {}
  ~CommandPager() override { End(); }
  CommandPager(const CommandPager&) = delete;
  CommandPager& operator=(const CommandPager&) = delete;

  // A pager that has stopped reading (its user quit it) leaves the rest unread: no fault.
  void Write(std::string_view text) override {
    while (!text.empty() && input_ != nullptr) {
      DWORD put = 0;
      if (!::WriteFile(input_, text.data(), static_cast<DWORD>(text.size()), &put, nullptr)) {
        DWORD error = ::GetLastError();
        if (error != ERROR_BROKEN_PIPE && error != ERROR_NO_DATA) FailWithSystemError(error);
        ::CloseHandle(input_);
        input_ = nullptr;
        return;
      }
      text.remove_prefix(put);
    }
  }
  void Finish() override { End(); }

 private:
  void End() {
    if (input_ != nullptr) ::CloseHandle(input_);
    input_ = nullptr;
    if (process_.hProcess == nullptr) return;
    ::WaitForSingleObject(process_.hProcess, INFINITE);
    ::CloseHandle(process_.hProcess);
    ::CloseHandle(process_.hThread);
    process_.hProcess = nullptr;
  }

  HANDLE input_;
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

std::unique_ptr<TextSink> StartCommandPager(std::string_view command) {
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
  PROCESS_INFORMATION process{};
  BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                  &startup, &process);
  for (HANDLE handle : {read_end, startup.hStdOutput, startup.hStdError}) {
    if (handle != nullptr) ::CloseHandle(handle);
  }
  if (!started) {
    ::CloseHandle(write_end);
    return nullptr;
  }
  return std::make_unique<CommandPager>(write_end, process);
}

}  // namespace tiding::platform
