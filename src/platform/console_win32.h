// The Win32 console as the companions write to it: its screen buffer through the console API,
// and what they change of it (the attribute, the input mode while a key is awaited) put back
// when the program ends, when it fails, and when a break key or the closing of the window ends
// it. Its output mode is left as it is: no escape sequence is ever written to it.
#pragma once

#include <windows.h>

#include "platform/console_text.h"

namespace tiding::platform {

class WindowsConsole final : public TextConsole {
 public:
  // The screen buffer and the console input of the standard handles; nothing is changed yet.
  WindowsConsole(HANDLE screen, HANDLE keyboard);
  // Puts the console back.
  ~WindowsConsole() override;
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  // Fails with the system's words for what refused them.
  void Write(std::u16string_view characters) override;
  void SetAttribute(std::uint16_t attribute) override;
  std::uint16_t FoundAttribute() override { return found_attribute_; }
  ScreenSize Size() override;
  bool CursorAtRowStart() override;
  void Restore() override;
  // With the input's processing alone: no echo, no line editing, and Ctrl-C the break key.
  char16_t ReadKey() override;

 private:
  // Restore, with the console's lock held.
  void PutBack();
  // Before the first change to a console, so that a break key after it puts it back.
  static void WatchBreakKeys();
  static BOOL WINAPI PutBackAndEnd(DWORD event);
  // Whether the process is ending by a break key; the console is not to be touched then.
  static bool Ending();

  HANDLE screen_;
  HANDLE keyboard_;
  WORD found_attribute_ = 0x07;
  bool attribute_changed_ = false;
  DWORD found_input_mode_ = 0;
  bool input_mode_changed_ = false;
};

}  // namespace tiding::platform
