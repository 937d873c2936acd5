// The screen and keyboard of a Windows host: the Win32 console.
#pragma once

#include <windows.h>

#include "platform/terminal.h"

namespace tiding::platform {

class WindowsTerminal final : public Terminal {
 public:
  // Draws on the console of standard output when it is one, else on the process's console
  // (CONOUT$) when it has one, else nowhere. Keys come from the console input.
  explicit WindowsTerminal(bool standard_output_is_console);
  ~WindowsTerminal() override;
  WindowsTerminal(const WindowsTerminal&) = delete;
  WindowsTerminal& operator=(const WindowsTerminal&) = delete;

  ScreenSize Size() override;
  void SetColour(PcColour foreground, PcColour background) override;
  void Clear() override;
  void MoveCursor(int row, int column) override;
  void Write(std::string_view characters) override;
  void ScrollUp(int last_row) override;
  void DiscardTypedKeys() override;
  void ReadKeyWithoutEcho() override;

  // From IgnoreBreakKeys to RestoreBreakKeys, Ctrl-C and Ctrl-Break do nothing but answer a key
  // wait.
  static void IgnoreBreakKeys();
  static void RestoreBreakKeys();

 private:
  // The window's place in the screen buffer; false when there is no console to draw on.
  bool Window(CONSOLE_SCREEN_BUFFER_INFO& info) const;

  HANDLE screen_;
  bool owns_screen_;
  HANDLE keyboard_;
  WORD attribute_ = 0x07;
};

}  // namespace tiding::platform
