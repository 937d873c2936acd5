// Lines and columns as an editor counts them: LF, CR LF and CR alone each end a line, and every
// byte is one column. (Tiding's own line rules take an LF alone as text.)
#pragma once

#include <cstdint>
#include <string_view>

namespace tiding {

struct TextPosition {
  std::uint64_t Line;    // from 1
  std::uint64_t Column;  // from 1

  friend bool operator==(const TextPosition&, const TextPosition&) = default;
  friend bool operator<(const TextPosition& a, const TextPosition& b) {
    return a.Line < b.Line || (a.Line == b.Line && a.Column < b.Column);
  }
  friend bool operator>=(const TextPosition& a, const TextPosition& b) { return !(a < b); }
};

// The position of the next byte of a text whose bytes pass a run at a time: nothing of the text
// is kept, so the text may be of any size. The LF of a CR LF stands where the byte after it does.
class TextCursor {
 public:
  TextPosition Position() const { return {line_, column_}; }
  // Whether the byte passed last is a CR: an LF next is the end of the same line.
  bool AfterCr() const { return after_cr_; }
  // Moves on over bytes that follow those passed before.
  void Pass(std::string_view bytes);
  // The same for `count` bytes known to hold no CR or LF, and for one CR or LF.
  void PassWithinLine(std::uint64_t count) {
    if (count == 0) return;
    column_ += count;
    after_cr_ = false;
  }
  void PassLineEnd(char byte);

 private:
  std::uint64_t line_ = 1;
  std::uint64_t column_ = 1;
  bool after_cr_ = false;  // an LF next ends no line of its own
};

// The positions of offsets in a text held whole, asked for in the order of the text: each answer
// moves one cursor on from the one before.
class TextPositions {
 public:
  explicit TextPositions(std::string_view bytes) : bytes_(bytes) {}
  // An offset before the one asked for last starts the count again from the text's start.
  TextPosition At(std::uint64_t offset);

 private:
  std::string_view bytes_;
  TextCursor cursor_;
  std::uint64_t passed_ = 0;
};

}  // namespace tiding
