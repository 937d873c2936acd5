// A bulletin's screen as text for the sysop's terminal, row by row: the glyphs in UTF-8, and the
// PC colours as SGR sequences of the terminal's 16 colours, or no colour at all. Nothing else
// reaches the terminal: every escape sequence in the text is made here.
#pragma once

#include <string>

#include "platform/text_sink.h"
#include "show/bulletin_screen.h"

namespace tiding::show {

// Rows end in LF; a clear between pages shows as a row that says so.
class ScreenText final : public RowSink {
 public:
  ScreenText(platform::TextSink& text, bool colour) : text_(text), colour_(colour) {}

  void Row(const ScreenRow& row) override;
  void Clear() override;

 private:
  platform::TextSink& text_;
  bool colour_;
  std::string line_;  // the row's text, made in place
};

}  // namespace tiding::show
