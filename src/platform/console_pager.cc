#include "platform/console_pager.h"

#include <algorithm>
#include <limits>
#include <string>

namespace tiding::platform {

void ConsolePager::Write(std::string_view text) {
  if (stopped_) return;
  if (!started_) {
    started_ = true;
    ScreenSize size = console_.Size();
    rows_ = std::max(size.Rows, 2);
    columns_ = std::max(size.Columns, 1);
    // The last row is the prompt's.
    rows_left_ = rows_ - 1;
  }
  std::size_t shown = 0;  // what has gone on to the console so far
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (at_line_start_ && rows_left_ <= 0) {
      text_.Write(text.substr(shown, at - shown));
      shown = at;
      stopped_ = !AskToGoOn();
      if (stopped_) throw ReaderGone();
    }
    Count(static_cast<unsigned char>(text[at]));
  }
  text_.Write(text.substr(shown));
}

// A line takes a row for each screen width of its cells, and one when it is empty. The
// program's own escape sequences take no cell, nor do the bytes that go on a UTF-8 sequence.
void ConsolePager::Count(unsigned char byte) {
  at_line_start_ = false;
  if (escapes_.Take(byte) != ConsoleEscapes::Byte::kText) return;
  if (byte == '\n') {
    rows_left_ -= std::max(1, (line_cells_ + columns_ - 1) / columns_);
    line_cells_ = 0;
    at_line_start_ = true;
  } else if (byte >= 0x20 && (byte & 0xC0U) != 0x80U) {
    ++line_cells_;
  }
}

bool ConsolePager::AskToGoOn() {
  text_.Write(kPagerPrompt);
  bool goes_on = true;
  for (bool answered = false; !answered;) {
    answered = true;
    switch (console_.ReadKey()) {
      case u' ':
        rows_left_ = rows_ - 1;
        break;
      case u'\r':
        rows_left_ = 1;
        break;
      case u'q':
      case u'Q':
      case u'\x1b':
        goes_on = false;
        break;
      case 0:  // no keyboard to ask: the rest goes on unpaged
        rows_left_ = std::numeric_limits<int>::max();
        break;
      default:
        answered = false;
    }
  }
  text_.Write("\r" + std::string(kPagerPrompt.size(), ' ') + "\r");
  return goes_on;
}

}  // namespace tiding::platform
