/*
 * Draws by writing glyphs and colour attributes straight into the cells of a Win32 screen buffer,
 * and waits for single keys on the console input. Callers count rows and columns from 1 within the
 * visible window. Whatever draws cells or moves the cursor first asks Window where that window now
 * stands in the buffer, and does nothing when there is no console. Text and blanks take their
 * colour from attribute_, so SetColour must come before what it is to colour. The break-key
 * handler and the key wait meet in awaiting_key.
 */
#include "platform/terminal_win32.h"

#include <array>

#include "base/cp437.h"
#include "base/limits.h"
#include "platform/console_keys_win32.h"

namespace tiding::platform {
namespace {

constexpr ScreenSize kUsualScreen{kScreenRows, kScreenColumns};

// The console input while a key is awaited. A break key pressed then counts as the key: it is
// put into the input as one, which ends the wait.
HANDLE awaiting_key = nullptr;

// Close, log-off and shutdown events get FALSE and go on to the next handler.
BOOL WINAPI IgnoreBreakKey(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (awaiting_key != nullptr) {
    INPUT_RECORD key{};
    key.EventType = KEY_EVENT;
    // It must be a key going down: the wait in ReadKeyWithoutEcho passes over releases.
    key.Event.KeyEvent.bKeyDown = TRUE;
    key.Event.KeyEvent.wRepeatCount = 1;
    key.Event.KeyEvent.wVirtualKeyCode = VK_CANCEL;
    DWORD written = 0;
    ::WriteConsoleInputW(awaiting_key, &key, 1, &written);
  }
  // TRUE ends the handling here, so the default handler, which would end the process, is not
  // reached.
  return TRUE;
}

HANDLE OpenScreen(bool standard_output_is_console) {
  if (standard_output_is_console) return ::GetStdHandle(STD_OUTPUT_HANDLE);
  // CONOUT$ reaches the console even when standard output is redirected. Read access is needed
  // too, for Window's query.
  return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

// owns_screen_ is worked out from screen_, so screen_ must stay declared before it. Only a handle
// opened here is closed by the destructor; the standard one belongs to the process.
WindowsTerminal::WindowsTerminal(bool standard_output_is_console)
    : screen_(OpenScreen(standard_output_is_console)),
      owns_screen_(!standard_output_is_console && screen_ != INVALID_HANDLE_VALUE),
      keyboard_(::GetStdHandle(STD_INPUT_HANDLE)) {}

WindowsTerminal::~WindowsTerminal() {
  if (owns_screen_) ::CloseHandle(screen_);
}

// Both tests are needed: a failed CreateFileW gives INVALID_HANDLE_VALUE, while GetStdHandle gives
// null when the process has no such handle.
bool WindowsTerminal::Window(CONSOLE_SCREEN_BUFFER_INFO& info) const {
  return screen_ != INVALID_HANDLE_VALUE && screen_ != nullptr &&
         ::GetConsoleScreenBufferInfo(screen_, &info);
}

ScreenSize WindowsTerminal::Size() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!Window(info)) return kUsualScreen;
  // The window's edges are inclusive, hence the 1: Top 0 and Bottom 24 are 25 rows.
  return {info.srWindow.Bottom - info.srWindow.Top + 1,
          info.srWindow.Right - info.srWindow.Left + 1};
}

// The PC colour numbers are the console's own attribute order: no colour is translated.
void WindowsTerminal::SetColour(PcColour foreground, PcColour background) {
  // The background fills the high four bits: background 1 with foreground 7 is 1 * 16 + 7 = 23.
  attribute_ = static_cast<WORD>(NumberOf(background) * 16 + NumberOf(foreground));
  if (screen_ != INVALID_HANDLE_VALUE) ::SetConsoleTextAttribute(screen_, attribute_);
}

void WindowsTerminal::Clear() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!Window(info)) return;
  // The rows are the window's, but each is blanked over the buffer's full width; rows scrolled out
  // above the window stay as they are.
  auto width = static_cast<DWORD>(info.dwSize.X);
  for (SHORT row = info.srWindow.Top; row <= info.srWindow.Bottom; ++row) {
    DWORD done = 0;
    ::FillConsoleOutputCharacterW(screen_, L' ', width, {0, row}, &done);
    ::FillConsoleOutputAttribute(screen_, attribute_, width, {0, row}, &done);
  }
  MoveCursor(1, 1);
}

// In a window whose Top is 100, row 1 is buffer row 100 + 1 - 1 = 100.
void WindowsTerminal::MoveCursor(int row, int column) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!Window(info)) return;
  ::SetConsoleCursorPosition(screen_, {static_cast<SHORT>(info.srWindow.Left + column - 1),
                                       static_cast<SHORT>(info.srWindow.Top + row - 1)});
}

void WindowsTerminal::Write(std::string_view characters) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!Window(info)) return;
  // The glyphs go into the cells themselves, as UTF-16: the console's code page plays no part,
  // and nothing wraps or scrolls. The cursor then stands after them.
  COORD at = info.dwCursorPosition;
  // Long text goes out in pieces through this fixed array, without allocating: 600 characters as
  // 256, 256 and 88.
  std::array<wchar_t, 256> glyphs{};
  while (!characters.empty()) {
    std::size_t count = std::min(characters.size(), glyphs.size());
    for (std::size_t index = 0; index < count; ++index) {
      glyphs[index] =
          static_cast<wchar_t>(Cp437GlyphAsUtf16(static_cast<unsigned char>(characters[index])));
    }
    DWORD done = 0;
    ::WriteConsoleOutputCharacterW(screen_, glyphs.data(), static_cast<DWORD>(count), at, &done);
    ::FillConsoleOutputAttribute(screen_, attribute_, static_cast<DWORD>(count), at, &done);
    at.X = static_cast<SHORT>(at.X + count);
    characters.remove_prefix(count);
  }
  // Text that fills an 80-column row leaves X at 80, outside the buffer, where the cursor cannot
  // be set; it is held on the last cell, 79.
  at.X = std::min<SHORT>(at.X, static_cast<SHORT>(info.dwSize.X - 1));
  ::SetConsoleCursorPosition(screen_, at);
}

void WindowsTerminal::ScrollUp(int last_row) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!Window(info)) return;
  // The same rectangle is moved and clips the move, so its top row is lost and rows below last_row
  // are untouched. With Top 0 and last_row 24, rows 1 to 23 move to 0 to 22 and row 23 is blanked.
  SMALL_RECT rows = {0, info.srWindow.Top, static_cast<SHORT>(info.dwSize.X - 1),
                     static_cast<SHORT>(info.srWindow.Top + last_row - 1)};
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = attribute_;
  ::ScrollConsoleScreenBufferW(screen_, &rows, &rows,
                               {0, static_cast<SHORT>(info.srWindow.Top - 1)}, &blank);
}

void WindowsTerminal::DiscardTypedKeys() { ::FlushConsoleInputBuffer(keyboard_); }

void WindowsTerminal::ReadKeyWithoutEcho() {
  DWORD mode = 0;
  // Input that is no console, such as a file or a pipe, has no mode: there is no wait.
  if (!::GetConsoleMode(keyboard_, &mode)) return;
  // No line editing, no echo, and Ctrl-C as a key rather than a signal.
  ::SetConsoleMode(keyboard_, 0);
  // Set only while waiting, so that a break key at another time leaves no key in the input.
  awaiting_key = keyboard_;
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    // A failed read ends the wait instead of looping for ever.
    if (!::ReadConsoleInputW(keyboard_, &record, 1, &got) || got == 0) break;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
        !IsModifierAlone(record.Event.KeyEvent.wVirtualKeyCode)) {
      break;
    }
  }
  awaiting_key = nullptr;
  ::SetConsoleMode(keyboard_, mode);
}

// Both calls must name the same function, since the system finds the handler to remove by it.
void WindowsTerminal::IgnoreBreakKeys() { ::SetConsoleCtrlHandler(IgnoreBreakKey, TRUE); }

void WindowsTerminal::RestoreBreakKeys() { ::SetConsoleCtrlHandler(IgnoreBreakKey, FALSE); }

}  // namespace tiding::platform
