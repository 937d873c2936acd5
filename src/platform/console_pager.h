// A pager in the console itself, for a host that has none of its own (Windows): the text a
// screen at a time, with a prompt on the last row that says which keys go on and which stop.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/console_escapes.h"
#include "platform/console_text.h"
#include "platform/text_sink.h"

namespace tiding::platform {

inline constexpr std::string_view kPagerPrompt =
    "-- More -- Space: next screen, Enter: next line, Q: stop";

class ConsolePager final : public TextSink {
 public:
  // The text goes on through `text`, the console's own text, whose size and keys it follows.
  ConsolePager(TextConsole& console, TextSink& text) : console_(console), text_(text) {}

  // Waits at the start of a line once a screen is full. Q (or Esc) is its user quitting it: the
  // write throws ReaderGone, and the rest is left out.
  void Write(std::string_view text) override;
  void Finish() override {}

 private:
  // Shows the prompt, waits for a key that goes on or stops, and takes the prompt away. False
  // when the key stops.
  bool AskToGoOn();
  void Count(unsigned char byte);

  TextConsole& console_;
  TextSink& text_;
  bool started_ = false;
  bool stopped_ = false;
  int rows_ = 0;
  int columns_ = 0;
  // The rows still to show before the next prompt.
  int rows_left_ = 0;
  bool at_line_start_ = true;
  // The cells the current line takes so far.
  int line_cells_ = 0;
  ConsoleEscapes escapes_;
};

}  // namespace tiding::platform
