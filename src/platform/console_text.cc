#include "platform/console_text.h"

#include <algorithm>
#include <charconv>

#include "base/pc_colour.h"
#include "base/visible_text.h"

namespace tiding::platform {
namespace {}  // namespace

void ConsoleText::Start() {
  started_ = true;
  columns_ = console_.Size().Columns;
  found_attribute_ = console_.FoundAttribute();
  plain_ = {found_attribute_ & 0x0F, (found_attribute_ >> 4) & 0x0F, false};
  colours_ = plain_;
}

void ConsoleText::Write(std::string_view text) {
  if (!started_) Start();
  for (char byte : text) TakeByte(static_cast<unsigned char>(byte));
  WriteOut();
}

void ConsoleText::Finish() {
  WriteOut();
  if (started_) console_.Restore();
}

void ConsoleText::TakeByte(unsigned char byte) {
  if (!utf8_.Open()) return TakeText(byte);
  Utf8Gatherer::Taken taken = utf8_.Take(byte);
  if (taken.What == Utf8Gatherer::Taken::Kind::kMore) return;
  Put(taken.Point);
  if (taken.What == Utf8Gatherer::Taken::Kind::kBrokeOff) TakeText(byte);
}

// The program's own escapes are control sequences, ESC [ ... final byte; anything else after an
// ESC is not one, and neither shows nor acts.
void ConsoleText::TakeText(unsigned char byte) {
  switch (escapes_.Take(byte)) {
    case ConsoleEscapes::Byte::kText:
      break;
    case ConsoleEscapes::Byte::kEscape:
      sequence_size_ = 0;
      sequence_too_long_ = false;
      return;
    case ConsoleEscapes::Byte::kIntroducer:
      return;
    case ConsoleEscapes::Byte::kParameter:
      if (sequence_size_ == sequence_.size()) {
        sequence_too_long_ = true;
      } else {
        sequence_[sequence_size_++] = static_cast<char>(byte);
      }
      return;
    case ConsoleEscapes::Byte::kFinal:
      return EndSequence(byte);
  }
  if (byte == '\n') return LineFeed();
  if (byte == '\r') {
    PutUnit(u'\r');
    column_ = 0;
    return;
  }
  if (byte < 0x80) return Put(byte);
  if (!utf8_.Start(byte)) Put(Utf8Gatherer::kReplacement);
}

void ConsoleText::EndSequence(unsigned char final_byte) {
  if (final_byte == 'm' && !sequence_too_long_) ApplySgr();
}

void ConsoleText::ApplySgr() {
  std::string_view parameters(sequence_.data(), sequence_size_);
  for (;;) {
    std::size_t end = std::min(parameters.find(';'), parameters.size());
    int number = 0;  // an empty parameter is 0
    auto [stop, error] = std::from_chars(parameters.data(), parameters.data() + end, number);
    if (end > 0 && (error != std::errc() || stop != parameters.data() + end)) {
      number = -1;  // no number: no parameter of these
    }
    if (number == 0) {
      colours_ = plain_;
    } else if (number == 1) {
      colours_.Bold = true;
    } else if (number == 22) {
      colours_.Bold = false;
    } else if (number >= 30 && number <= 37) {
      colours_.Foreground = NumberOf(PcColourOfAnsi(number - 30, false));
    } else if (number == 39) {
      colours_.Foreground = plain_.Foreground;
    } else if (number >= 40 && number <= 47) {
      colours_.Background = NumberOf(PcColourOfAnsi(number - 40, false));
    } else if (number == 49) {
      colours_.Background = plain_.Background;
    } else if (number >= 90 && number <= 97) {
      colours_.Foreground = NumberOf(PcColourOfAnsi(number - 90, true));
    } else if (number >= 100 && number <= 107) {
      colours_.Background = NumberOf(PcColourOfAnsi(number - 100, true));
    }
    if (end == parameters.size()) break;
    parameters.remove_prefix(end + 1);
  }
  // Bold is the bright form of the colour, as a PC screen shows it; the attribute's upper bits
  // (grid lines, reversal) stay as they were found.
  int foreground = colours_.Foreground | (colours_.Bold ? 8 : 0);
  WriteOut();
  console_.SetAttribute(static_cast<std::uint16_t>((found_attribute_ & 0xFF00) |
                                                   (colours_.Background << 4) | foreground));
}

void ConsoleText::Put(char32_t point) {
  // A surrogate pair goes to the console in one write.
  if (waiting_size_ + 2 > waiting_.size()) WriteOut();
  if (point > 0xFFFF) {
    point -= 0x10000;
    PutUnit(static_cast<char16_t>(0xD800 + (point >> 10)));
    PutUnit(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
  } else {
    PutUnit(static_cast<char16_t>(point));
  }
  ++column_;
}

void ConsoleText::PutUnit(char16_t unit) {
  if (waiting_size_ == waiting_.size()) WriteOut();
  waiting_[waiting_size_++] = unit;
}

// A line that filled its last row to the end has moved the cursor to the next row already on a
// console that moves on at once; another LF there would leave an empty row.
void ConsoleText::LineFeed() {
  bool filled_row = column_ > 0 && columns_ > 0 && column_ % columns_ == 0;
  column_ = 0;
  if (filled_row) {
    WriteOut();
    if (console_.CursorAtRowStart()) return;
  }
  PutUnit(u'\n');
}

void ConsoleText::WriteOut() {
  if (waiting_size_ == 0) return;
  std::size_t size = waiting_size_;
  waiting_size_ = 0;
  console_.Write({waiting_.data(), size});
}

}  // namespace tiding::platform
