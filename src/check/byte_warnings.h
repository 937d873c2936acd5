// The warnings about the bytes of a news file: line ends, character sets, control bytes, its end.
// They are judged from the bytes themselves, as they are read, a block at a time: nothing of the
// file is kept but a few bytes of a character that runs across two blocks. Only the bytes before
// the first 1Ah are judged, as Tiding reads no further; those after it are counted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/text_positions.h"
#include "check/finding.h"

namespace tiding::check {

class ByteWarnings {
 public:
  explicit ByteWarnings(FindingSink& sink) : sink_(sink) {}

  // The next bytes of the file, as they are read.
  void Pass(std::string_view bytes);
  // The file has no more bytes: the warnings about the whole.
  void End();

  // Where the bytes judged end, at the first 1Ah or the file's end.
  TextPosition Position() const { return cursor_.Position(); }
  // Where the last NUL byte judged stands, if there was one.
  std::optional<TextPosition> LastNulByte() const { return last_nul_; }

 private:
  // Whether the file reads as UTF-8 so far: no byte above 7Fh that is not part of a valid
  // sequence, and a sequence of the kind of text editors write for a board.
  enum class Utf8Judgement { kUndecided, kUtf8, kNotUtf8 };
  // The first valid sequence of the current line, while the file is undecided.
  struct Sequence {
    TextPosition At;
    std::array<char, 4> Bytes;
    std::size_t Length;
  };

  // Judges the bytes, all of them unless the last few may start a character that the next bytes
  // complete, or one of them is the first 1Ah; gives how many were judged, the 1Ah included.
  // When `final`, nothing follows them.
  std::size_t Judge(std::string_view bytes, bool final);
  void JudgeControl(char byte, TextPosition at);
  // A byte above 7Fh starts the bytes; gives how many of them are its character, or 0 when the
  // bytes end before it can be told whether they make one.
  std::size_t JudgeHighByte(std::string_view bytes, TextPosition at, bool final);
  void Utf8Sequence(std::string_view sequence, TextPosition at);
  template <typename Message>
  void Warning(TextPosition at, const char* code, Message&& message) {
    sink_.Warn(at, code, message);
  }

  FindingSink& sink_;
  TextCursor cursor_;
  bool ended_ = false;     // at the first 1Ah
  bool finished_ = false;  // End was called
  std::uint64_t passed_ = 0;
  std::optional<TextPosition> end_of_file_byte_;
  std::uint64_t after_end_of_file_byte_ = 0;
  std::optional<TextPosition> last_nul_;
  // The start of a character that the next bytes complete.
  std::array<char, 4> carried_{};
  std::size_t carried_length_ = 0;
  Utf8Judgement utf8_ = Utf8Judgement::kUndecided;
  std::optional<Sequence> first_sequence_;
  // Each kind of warning about a byte is given once a line: a line full of tabs is one finding.
  bool tab_on_line_ = false;
  bool nul_on_line_ = false;
  bool utf8_on_line_ = false;
};

}  // namespace tiding::check
