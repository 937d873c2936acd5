// What a program may change of the console and must put back: console_state FILE writes the
// console's output code page, the modes of its screen buffer and its input, and the attribute of
// its text into FILE, one line.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  DWORD output_mode = 0;
  DWORD input_mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &output_mode) ||
      !::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &input_mode) ||
      !::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
    return 1;
  }
  FILE* file = std::fopen(argv[1], "w");
  if (file == nullptr) return 1;
  std::fprintf(file, "code page %u, output mode %#lx, input mode %#lx, attribute %#x\n",
               ::GetConsoleOutputCP(), output_mode, input_mode, info.wAttributes);
  return std::fclose(file) == 0 ? 0 : 1;
}
