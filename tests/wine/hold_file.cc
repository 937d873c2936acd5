// Another program that holds a file open: hold_file NAME READY RELEASE opens NAME for reading,
// letting others read it but not write it, as a board that shows a bulletin may; it then creates
// the file READY, and keeps NAME open until the file RELEASE exists (or a minute has passed).
#include <windows.h>

#include <string>

namespace {

std::wstring Wide(const char* text) { return {text, text + std::char_traits<char>::length(text)}; }

bool Exists(const std::wstring& name) {
  return ::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  HANDLE held = ::CreateFileW(Wide(argv[1]).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 1;
  HANDLE ready = ::CreateFileW(Wide(argv[2]).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  ::CloseHandle(ready);
  for (int wait = 0; wait < 600 && !Exists(Wide(argv[3])); ++wait) ::Sleep(100);
  ::CloseHandle(held);
  return 0;
}
