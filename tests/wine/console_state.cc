// What a program may change of the console and must put back. console_state FILE PROGRAM
// [ARGUMENT]... writes the console's output code page, the modes of its screen buffer and its
// input and the attribute of its text into FILE, runs the program and waits for its end, then
// writes them again, and the program's exit code. It outlives a break key that ends the program.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

void WriteState(FILE* file) {
  DWORD output_mode = 0;
  DWORD input_mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &output_mode);
  ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &input_mode);
  ::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &info);
  std::fprintf(file, "code page %u, output mode %#lx, input mode %#lx, attribute %#x\n",
               ::GetConsoleOutputCP(), output_mode, input_mode, info.wAttributes);
}

// A break key is the program's to answer; this one waits on. (A handler, unlike ignoring the
// keys, is not inherited by the program.)
BOOL WINAPI WaitOn(DWORD /*event*/) { return TRUE; }

}  // namespace

int main() {
  int count = 0;
  LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words == nullptr || count < 3) return 2;
  std::wstring command;
  for (int index = 2; index < count; ++index) {
    command += (index > 2 ? L" \"" : L"\"") + std::wstring(words[index]) + L"\"";
  }
  FILE* file = ::_wfopen(words[1], L"w");
  if (file == nullptr) return 2;
  ::SetConsoleCtrlHandler(WaitOn, TRUE);
  WriteState(file);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return 2;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 0;
  ::GetExitCodeProcess(process.hProcess, &exit_code);
  WriteState(file);
  std::fprintf(file, "exit code %#lx\n", exit_code);
  return std::fclose(file) == 0 ? 0 : 2;
}
