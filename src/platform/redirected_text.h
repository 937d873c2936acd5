// The companions' text on its way to a file, a pipe or a pager on a host whose text files are not
// UTF-8 with LF line ends: Windows, where a log that `type` shows, Notepad opens and `more`
// pages is in the console's code page with CR LF. A character the code page lacks is written as
// its nearest form where it has one, else as '?', never as bytes of another character set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_sink.h"
#include "platform/utf8_gatherer.h"

namespace tiding::platform {

// A character set of one byte a character, such as a console's code page.
class CodePage {
 public:
  virtual ~CodePage() = default;
  // Whether it has a character for the code point.
  virtual bool Has(char32_t point) = 0;
  // Appends the characters, each one it lacks as '?'.
  virtual void Append(std::u16string_view characters, std::string& to) = 0;
};

// The nearest form of a character that the code page has: a box-drawing character of single and
// double lines as the double-line one (code page 850 has no "╓", so it writes "╔"), one of any
// lines as ASCII's "+", "-" and "|", a half block as the full one; none when there is none.
char32_t NearestForm(char32_t point, CodePage& code_page);

class RedirectedText final : public TextSink {
 public:
  // UTF-8 text with the program's SGR sequences, for `target` in the code page, or in UTF-8
  // when there is none. The SGR sequences stay only when `keep_sgr`: where --color=always
  // asked for them.
  RedirectedText(TextSink& target, CodePage* code_page, bool keep_sgr)
      : target_(target), code_page_(code_page), keep_sgr_(keep_sgr) {}

  // From now on the text is written in UTF-8, as --utf-8 asks.
  void InUtf8();
  // From now on the bytes pass as they are: output for tools (JSON, a web page, a diff).
  void AsIs();

  void Write(std::string_view text) override;
  void Finish() override;

 private:
  enum class State : std::uint8_t { kText, kEscape, kControlSequence };

  void TakeByte(unsigned char byte);
  void TakeText(unsigned char byte);
  void Put(char32_t point);
  void PutAscii(char byte);
  void WriteOut();

  TextSink& target_;
  CodePage* code_page_;
  bool keep_sgr_;
  bool as_is_ = false;
  bool after_cr_ = false;

  State state_ = State::kText;
  Utf8Gatherer utf8_;
  std::string sequence_;

  // Characters for the code page, and the bytes made of them, written at the end of each write.
  std::u16string characters_;
  std::string bytes_;
};

}  // namespace tiding::platform
