// The screen and keyboard of a POSIX host: a terminal that understands ANSI (ECMA-48) sequences.
#pragma once

#include "platform/terminal.h"

namespace tiding::platform {

class PosixTerminal final : public Terminal {
 public:
  // Draws on standard output when it is a terminal, else on the controlling terminal when the
  // process has one, else nowhere. Keys come from standard input.
  explicit PosixTerminal(bool standard_output_is_terminal);
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  ScreenSize Size() override;
  void SetColour(PcColour foreground, PcColour background) override;
  void Clear() override;
  void MoveCursor(int row, int column) override;
  void Write(std::string_view characters) override;
  void ScrollUp(int last_row) override;
  void DiscardTypedKeys() override;
  void ReadKeyWithoutEcho() override;

 private:
  void Draw(std::string_view bytes) const;

  int screen_;
  bool owns_screen_;
  bool utf8_;
};

}  // namespace tiding::platform
