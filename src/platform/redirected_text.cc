#include "platform/redirected_text.h"

#include "base/visible_text.h"

namespace tiding::platform {
namespace {

constexpr unsigned char kEscape = 0x1B;
// Where the characters wait for the code page: a write's worth at most.
constexpr std::size_t kWaiting = 4096;

// The double-line form of a box-drawing character of single and double lines: U+2552 to U+256C
// come in threes of a kind, two mixed forms and the double one ("╒╓╔"). The character itself
// for any other.
char32_t DoubleLined(char32_t point) {
  if (point < 0x2552 || point > 0x256B) return point;
  constexpr char32_t kDoubleForms[] = {0x2554, 0x2557, 0x255A, 0x255D, 0x2560,
                                       0x2563, 0x2566, 0x2569, 0x256C};
  std::size_t kind = (point - 0x2552) / 3;
  return kDoubleForms[kind];
}

// A box-drawing character, or a block, as ASCII draws it: 0 for any other.
char32_t InAscii(char32_t point) {
  if (point == 0x2500 || point == 0x2550) return '-';
  if (point == 0x2502 || point == 0x2551) return '|';
  if (point >= 0x250C && point <= 0x256C) return '+';
  if (point >= 0x2580 && point <= 0x2593) return '#';
  if (point == 0x25A0) return '#';
  return 0;
}

}  // namespace

char32_t NearestForm(char32_t point, CodePage& code_page) {
  char32_t double_lined = DoubleLined(point);
  if (double_lined != point && code_page.Has(double_lined)) return double_lined;
  if ((point == 0x258C || point == 0x2590) && code_page.Has(0x2588)) return 0x2588;
  return InAscii(point);
}

void RedirectedText::InUtf8() {
  WriteOut();
  code_page_ = nullptr;
}

void RedirectedText::AsIs() {
  WriteOut();
  as_is_ = true;
}

void RedirectedText::Write(std::string_view text) {
  if (as_is_) return target_.Write(text);
  for (char byte : text) TakeByte(static_cast<unsigned char>(byte));
  WriteOut();
}

void RedirectedText::Finish() {
  WriteOut();
  target_.Finish();
}

void RedirectedText::TakeByte(unsigned char byte) {
  switch (state_) {
    case State::kText: {
      if (!utf8_.Open()) return TakeText(byte);
      Utf8Gatherer::Taken taken = utf8_.Take(byte);
      if (taken.What == Utf8Gatherer::Taken::Kind::kMore) return;
      Put(taken.Point);
      if (taken.What == Utf8Gatherer::Taken::Kind::kBrokeOff) TakeText(byte);
      return;
    }
    case State::kEscape:
      // The program's own escapes are control sequences: anything else after an ESC is none.
      if (byte != '[') {
        state_ = State::kText;
        return TakeText(byte);
      }
      sequence_ += '[';
      state_ = State::kControlSequence;
      return;
    case State::kControlSequence:
      sequence_ += static_cast<char>(byte);
      if (byte >= 0x20 && byte <= 0x3F) return;
      state_ = State::kText;
      if (byte == 'm' && keep_sgr_) {
        for (char kept : sequence_) PutAscii(kept);
      }
      return;
  }
}

void RedirectedText::TakeText(unsigned char byte) {
  if (byte == kEscape) {
    state_ = State::kEscape;
    sequence_.assign(1, static_cast<char>(kEscape));
    return;
  }
  if (byte == '\n' && !after_cr_) PutAscii('\r');
  after_cr_ = byte == '\r';
  if (byte < 0x80) return PutAscii(static_cast<char>(byte));
  if (!utf8_.Start(byte)) Put(Utf8Gatherer::kReplacement);
}

void RedirectedText::PutAscii(char byte) {
  if (code_page_ == nullptr) {
    bytes_ += byte;
  } else {
    characters_ += static_cast<char16_t>(static_cast<unsigned char>(byte));
  }
}

void RedirectedText::Put(char32_t point) {
  after_cr_ = false;
  if (code_page_ == nullptr) {
    std::string text;
    if (point < 0x800) {
      text = {static_cast<char>(0xC0 | (point >> 6)), static_cast<char>(0x80 | (point & 0x3F))};
    } else if (point < 0x10000) {
      text = {static_cast<char>(0xE0 | (point >> 12)),
              static_cast<char>(0x80 | ((point >> 6) & 0x3F)),
              static_cast<char>(0x80 | (point & 0x3F))};
    } else {
      text = {static_cast<char>(0xF0 | (point >> 18)),
              static_cast<char>(0x80 | ((point >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((point >> 6) & 0x3F)),
              static_cast<char>(0x80 | (point & 0x3F))};
    }
    bytes_ += text;
    return;
  }
  // No code page of one byte a character has a character beyond the first plane.
  if (point > 0xFFFF) point = '?';
  if (!code_page_->Has(point)) {
    char32_t nearest = NearestForm(point, *code_page_);
    point = nearest != 0 ? nearest : '?';
  }
  characters_ += static_cast<char16_t>(point);
  if (characters_.size() >= kWaiting) WriteOut();
}

void RedirectedText::WriteOut() {
  if (!characters_.empty()) {
    code_page_->Append(characters_, bytes_);
    characters_.clear();
  }
  if (bytes_.empty()) return;
  // Emptied first: after a write that fails, nothing writes the same text a second time.
  std::string bytes;
  bytes.swap(bytes_);
  target_.Write(bytes);
}

}  // namespace tiding::platform
