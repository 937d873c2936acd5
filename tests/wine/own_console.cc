// A program started as Explorer starts one, in a console of its own. own_console [--nul-input]
// FILE PROGRAM [ARGUMENT]... starts the program with CREATE_NEW_CONSOLE (its standard input NUL
// with --nul-input), watches that console's screen for "Press any key to close this window."
// while the program runs, types a key once it shows, and writes into FILE whether the program
// waited there, the screen's rows it saw last, and the exit code. Wine makes a new console only
// where it has a display for its window.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

constexpr wchar_t kPrompt[] = L"Press any key to close this window.";

// The screen of the console this process is attached to, a row a line, without the blanks at
// the rows' ends.
std::wstring ScreenRows() {
  HANDLE screen =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  std::wstring rows;
  if (::GetConsoleScreenBufferInfo(screen, &info)) {
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
      std::wstring cells(static_cast<std::size_t>(info.dwSize.X), L' ');
      DWORD read = 0;
      ::ReadConsoleOutputCharacterW(screen, cells.data(), static_cast<DWORD>(cells.size()),
                                    {0, row}, &read);
      cells.erase(cells.find_last_not_of(L' ') + 1);
      rows += cells + L"\n";
    }
  }
  ::CloseHandle(screen);
  return rows;
}

void TypeKey() {
  HANDLE keyboard =
      ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  INPUT_RECORD records[2]{};
  for (int index = 0; index < 2; ++index) {
    records[index].EventType = KEY_EVENT;
    records[index].Event.KeyEvent.bKeyDown = index == 0;
    records[index].Event.KeyEvent.wRepeatCount = 1;
    records[index].Event.KeyEvent.wVirtualKeyCode = 'X';
    records[index].Event.KeyEvent.uChar.UnicodeChar = L'x';
  }
  DWORD written = 0;
  ::WriteConsoleInputW(keyboard, records, 2, &written);
  ::CloseHandle(keyboard);
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  int first = words != nullptr && count > 1 && std::wstring(words[1]) == L"--nul-input" ? 2 : 1;
  if (words == nullptr || count < first + 2) return 2;
  std::wstring command;
  for (int index = first + 1; index < count; ++index) {
    command += (index > first + 1 ? L" \"" : L"\"") + std::wstring(words[index]) + L"\"";
  }
  FILE* file = ::_wfopen(words[first], L"w, ccs=UTF-8");
  if (file == nullptr) return 2;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE nul = INVALID_HANDLE_VALUE;
  if (first == 2) {
    // Only standard input is given: the others are the new console's.
    nul = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                        OPEN_EXISTING, 0, nullptr);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
  }
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, first == 2, CREATE_NEW_CONSOLE,
                        nullptr, nullptr, &startup, &process)) {
    return 2;
  }
  ::FreeConsole();
  // The program counts the console's processes as it starts: it is given the time to start
  // before this one attaches to its console.
  ::WaitForSingleObject(process.hProcess, 3000);
  bool waited = false;
  std::wstring seen;
  // Ten seconds for the prompt, while the program runs.
  for (int look = 0; look < 100 && !waited; ++look) {
    if (::WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) break;
    if (!::AttachConsole(process.dwProcessId)) continue;
    seen = ScreenRows();
    if (seen.find(kPrompt) != std::wstring::npos) {
      waited = true;
      TypeKey();
    }
    ::FreeConsole();
  }
  bool ended = ::WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
  DWORD exit_code = 0;
  ::GetExitCodeProcess(process.hProcess, &exit_code);
  std::fwprintf(file, L"%ls\n%ls", waited ? L"waited for a key" : L"did not wait", seen.c_str());
  std::fwprintf(file, ended ? L"exit code %lu\n" : L"still running\n", exit_code);
  if (!ended) ::TerminateProcess(process.hProcess, 1);
  return std::fclose(file) == 0 ? 0 : 2;
}
