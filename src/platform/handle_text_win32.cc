#include "platform/handle_text_win32.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/output_failure.h"

namespace tiding::platform {

void FailWithSystemError(DWORD error) {
  std::array<wchar_t, 160> wide{};
  DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, wide.data(), static_cast<DWORD>(wide.size()), nullptr);
  // The system ends its words with a full stop and CR LF; a message goes on after them.
  while (length > 0 && (wide[length - 1] == L'\r' || wide[length - 1] == L'\n' ||
                        wide[length - 1] == L' ' || wide[length - 1] == L'.')) {
    --length;
  }
  std::array<char, 480> words{};
  int size = length == 0 ? 0
                         : ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(length),
                                                 words.data(), static_cast<int>(words.size()),
                                                 nullptr, nullptr);
  if (size <= 0) {
    // No words for it: the number, as the system's own tools give it.
    size = std::snprintf(words.data(), words.size(), "system error %lu", error);
  }
  FailOutput({words.data(), static_cast<std::size_t>(size)});
}

void HandleText::Write(std::string_view text) {
  while (!text.empty()) {
    DWORD put = 0;
    if (!::WriteFile(handle_, text.data(), static_cast<DWORD>(text.size()), &put, nullptr)) {
      DWORD error = ::GetLastError();
      if (reader_may_quit_ && (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA)) {
        throw ReaderGone();
      }
      FailWithSystemError(error);
    }
    // A handle that takes nothing and names no error has no room.
    if (put == 0) FailWithSystemError(ERROR_DISK_FULL);
    text.remove_prefix(put);
  }
}

void HandleText::Finish() {
  if (!closes_) return;
  closes_ = false;
  // An invalid handle: there was no standard output to begin with, and nothing was written to
  // it, or its first write has failed already.
  if (!::CloseHandle(handle_) && ::GetLastError() != ERROR_INVALID_HANDLE) {
    FailWithSystemError(::GetLastError());
  }
}

}  // namespace tiding::platform
