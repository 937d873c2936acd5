// Lines and columns as an editor counts them: LF, CR LF and CR alone each end a line, and every
// byte is one column. (Tiding's own line rules take an LF alone as text.) This is the one count of
// editor lines: the checker's places and mends, its byte warnings and tiding-show's places use it.
#pragma once

#include <cstdint>
#include <cstring>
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

// How a line ends, as an editor counts lines. (Tiding itself ends lines at CR and CR LF only, and
// keeps an LF alone as text.)
enum class LineEnd {
  kCrLf,
  kLf,
  kCr,
  kNone,  // the text's last line, ended by the text's end
};

// The position of the next byte of a text whose bytes pass a run at a time: nothing of the text
// is kept, so the text may be of any size. The LF of a CR LF stands where the byte after it does.
class TextCursor {
 public:
  TextPosition Position() const { return {line_, column_}; }
  // Whether the byte passed last is a CR: an LF next is the end of the same line.
  bool AfterCr() const { return after_cr_; }
  // Moves on over bytes that follow those passed before.
  void Pass(std::string_view bytes) {
    Pass(
        bytes, [](std::string_view, TextPosition) {}, [](LineEnd, TextPosition) {});
  }
  // The same, handing `text(run, at)` each run of bytes within a line, with where it starts, and
  // `ended(kind, at)` each line end, with where its first byte stands, in the order of the bytes.
  // A CR is told once the byte after it has passed, or at Finish: an LF then makes it CR LF.
  template <typename Text, typename Ended>
  void Pass(std::string_view bytes, Text&& text, Ended&& ended);
  // The text has ended: a CR it ended with is a CR alone.
  template <typename Ended>
  void Finish(Ended&& ended) {
    if (after_cr_) ended(LineEnd::kCr, cr_at_);
    after_cr_ = false;
  }

 private:
  std::uint64_t line_ = 1;
  std::uint64_t column_ = 1;
  bool after_cr_ = false;     // an LF next ends no line of its own
  TextPosition cr_at_{1, 1};  // where that CR stands
};

// The line ends an editor counts in a text of its own.
inline std::uint64_t LineEndsIn(std::string_view text) {
  TextCursor cursor;
  cursor.Pass(text);
  return cursor.Position().Line - 1;
}

template <typename Text, typename Ended>
void TextCursor::Pass(std::string_view bytes, Text&& text, Ended&& ended) {
  if (bytes.empty()) return;
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  // Most runs hold no line end but the one they end with: the C library finds them fastest. Each
  // kind of line end is looked for again only once the one found is passed.
  auto next = [end](const char* from, char byte) {
    const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
    return found == nullptr ? end : static_cast<const char*>(found);
  };
  const char* next_lf = next(at, '\n');
  const char* next_cr = next(at, '\r');
  while (at < end) {
    if (next_lf < at) next_lf = next(at, '\n');
    if (next_cr < at) next_cr = next(at, '\r');
    if (after_cr_) {
      after_cr_ = false;
      if (*at == '\n') {
        ended(LineEnd::kCrLf, cr_at_);
        ++at;
        continue;
      }
      ended(LineEnd::kCr, cr_at_);
    }
    const char* line_end = next_lf < next_cr ? next_lf : next_cr;
    if (line_end > at) {
      text(std::string_view(at, static_cast<std::size_t>(line_end - at)), Position());
      column_ += static_cast<std::uint64_t>(line_end - at);
    }
    if (line_end == end) return;
    if (*line_end == '\n') {
      ended(LineEnd::kLf, Position());
    } else {
      after_cr_ = true;
      cr_at_ = Position();
    }
    ++line_;
    column_ = 1;
    at = line_end + 1;
  }
}

}  // namespace tiding
