// The companions' text on a console of the Windows kind: cells of UTF-16 characters with
// attributes, written through the console's own calls, so that its code page plays no part.
// Colours are the text's SGR sequences turned into the console's attributes here, on every
// console: the sixteen colours the companions use are its attributes, on every Windows since NT,
// and no escape sequence is sent to it, so that none can show as text where a console stores
// them as cells.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/console_escapes.h"
#include "platform/terminal.h"
#include "platform/text_sink.h"
#include "platform/utf8_gatherer.h"

namespace tiding::platform {

// A console's screen buffer and its keyboard, as the Windows console API has them.
class TextConsole {
 public:
  virtual ~TextConsole() = default;

  // Characters at the cursor, in the current attribute: LF starts the next row, CR goes back to
  // the row's start, and a full row goes on in the next. A console that refuses them throws an
  // OutputFailure.
  virtual void Write(std::u16string_view characters) = 0;
  // The attribute of what is written from now on: background * 16 + foreground, PC colours.
  virtual void SetAttribute(std::uint16_t attribute) = 0;
  // The attribute the console had when the program found it.
  virtual std::uint16_t FoundAttribute() = 0;
  // The rows of the window and the columns of a row.
  virtual ScreenSize Size() = 0;
  // Whether the cursor stands at the start of a row. After a row filled to its last column, a
  // console that moves on at once stands there; one that waits for the next character does not.
  virtual bool CursorAtRowStart() = 0;
  // Puts back the console's attribute and input mode as the program found them.
  virtual void Restore() = 0;
  // Waits for a key and gives its character: ' ', '\r' for Enter, 'q', 0x1B for Esc, 0xFFFF for
  // a key without one; 0 when no key can be read.
  virtual char16_t ReadKey() = 0;
};

class ConsoleText final : public TextSink {
 public:
  explicit ConsoleText(TextConsole& console) : console_(console) {}

  // UTF-8 text; a byte that is not part of valid UTF-8 shows as U+FFFD. A character or an
  // escape sequence may be split between writes.
  void Write(std::string_view text) override;
  // Puts the console back as it was found.
  void Finish() override;

 private:
  // The colours that SGR sequences have chosen, as the PC numbers them.
  struct Colours {
    int Foreground;
    int Background;
    bool Bold;
  };

  void Start();
  void TakeByte(unsigned char byte);
  void TakeText(unsigned char byte);
  void EndSequence(unsigned char final_byte);
  void ApplySgr();
  // A character that takes a cell; a unit of UTF-16 as it is.
  void Put(char32_t point);
  void PutUnit(char16_t unit);
  void LineFeed();
  void WriteOut();

  TextConsole& console_;
  bool started_ = false;
  int columns_ = 0;
  // The column since the start of the line, counting on across the rows that a long one fills.
  int column_ = 0;
  std::uint16_t found_attribute_ = 0;
  Colours plain_{};
  Colours colours_{};

  ConsoleEscapes escapes_;
  // A UTF-8 sequence, or an escape sequence, as far as it has come.
  Utf8Gatherer utf8_;
  std::array<char, 32> sequence_{};
  std::size_t sequence_size_ = 0;
  bool sequence_too_long_ = false;

  // Characters waiting for the console, written at the end of each write.
  std::array<char16_t, 512> waiting_{};
  std::size_t waiting_size_ = 0;
};

}  // namespace tiding::platform
