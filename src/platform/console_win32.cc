#include "platform/console_win32.h"

#include <array>

#include "platform/console_keys_win32.h"
#include "platform/handle_text_win32.h"

namespace tiding::platform {
namespace {

// The consoles of the process, for the control handler, which runs on a thread of its own. The
// lock keeps it from putting a console back in the middle of a write, and after it has, the
// ending process changes nothing more.
SRWLOCK console_lock = SRWLOCK_INIT;
std::array<WindowsConsole*, 2> consoles{};
bool ending = false;

class Locked {
 public:
  Locked() { ::AcquireSRWLockExclusive(&console_lock); }
  ~Locked() { ::ReleaseSRWLockExclusive(&console_lock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

}  // namespace

BOOL WINAPI WindowsConsole::PutBackAndEnd(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  Locked lock;
  for (WindowsConsole* console : consoles) {
    if (console != nullptr && !ending) console->PutBack();
  }
  ending = true;
  // The system's own handler ends the process, as a break key does.
  return FALSE;
}

void WindowsConsole::WatchBreakKeys() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  ::SetConsoleCtrlHandler(PutBackAndEnd, TRUE);
}

WindowsConsole::WindowsConsole(HANDLE screen, HANDLE keyboard)
    : screen_(screen), keyboard_(keyboard) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (::GetConsoleScreenBufferInfo(screen_, &info)) found_attribute_ = info.wAttributes;
  Locked lock;
  for (WindowsConsole*& slot : consoles) {
    if (slot == nullptr) {
      slot = this;
      break;
    }
  }
}

WindowsConsole::~WindowsConsole() {
  Restore();
  Locked lock;
  for (WindowsConsole*& slot : consoles) {
    if (slot == this) slot = nullptr;
  }
}

bool WindowsConsole::Ending() { return ending; }

void WindowsConsole::Write(std::u16string_view characters) {
  Locked lock;
  // UTF-16 as the console takes it: on this host wchar_t is a UTF-16 unit.
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  while (!characters.empty() && !Ending()) {
    DWORD written = 0;
    if (!::WriteConsoleW(screen_, reinterpret_cast<const wchar_t*>(characters.data()),
                         static_cast<DWORD>(characters.size()), &written, nullptr)) {
      FailWithSystemError(::GetLastError());
    }
    if (written == 0) FailWithSystemError(ERROR_WRITE_FAULT);
    characters.remove_prefix(written);
  }
}

void WindowsConsole::SetAttribute(std::uint16_t attribute) {
  Locked lock;
  if (Ending()) return;
  WatchBreakKeys();
  attribute_changed_ = true;
  ::SetConsoleTextAttribute(screen_, attribute);
}

ScreenSize WindowsConsole::Size() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!::GetConsoleScreenBufferInfo(screen_, &info)) return {25, 80};
  return {info.srWindow.Bottom - info.srWindow.Top + 1, info.dwSize.X};
}

bool WindowsConsole::CursorAtRowStart() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  return ::GetConsoleScreenBufferInfo(screen_, &info) && info.dwCursorPosition.X == 0;
}

void WindowsConsole::Restore() {
  Locked lock;
  if (!Ending()) PutBack();
}

void WindowsConsole::PutBack() {
  if (attribute_changed_) ::SetConsoleTextAttribute(screen_, found_attribute_);
  if (input_mode_changed_) ::SetConsoleMode(keyboard_, found_input_mode_);
  attribute_changed_ = input_mode_changed_ = false;
}

char16_t WindowsConsole::ReadKey() {
  {
    Locked lock;
    DWORD mode = 0;
    if (Ending() || !::GetConsoleMode(keyboard_, &mode)) return 0;
    WatchBreakKeys();
    found_input_mode_ = mode;
    input_mode_changed_ = true;
    ::SetConsoleMode(keyboard_, ENABLE_PROCESSED_INPUT);
  }
  char16_t key = 0;
  // The lock is not held while the key is awaited: a break key then puts the console back.
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!::ReadConsoleInputW(keyboard_, &record, 1, &got) || got == 0) break;
    const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
    if (record.EventType != KEY_EVENT || !event.bKeyDown ||
        IsModifierAlone(event.wVirtualKeyCode)) {
      continue;
    }
    key = event.uChar.UnicodeChar != 0 ? static_cast<char16_t>(event.uChar.UnicodeChar)
                                       : static_cast<char16_t>(0xFFFF);
    break;
  }
  Locked lock;
  if (!Ending() && input_mode_changed_) {
    ::SetConsoleMode(keyboard_, found_input_mode_);
    input_mode_changed_ = false;
  }
  return key;
}

}  // namespace tiding::platform
