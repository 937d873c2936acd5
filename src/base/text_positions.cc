#include "base/text_positions.h"

#include <algorithm>
#include <cstring>

namespace tiding {

void TextCursor::Pass(std::string_view bytes) {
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
    const char* line_end = std::min(next_lf, next_cr);
    PassWithinLine(static_cast<std::uint64_t>(line_end - at));
    if (line_end == end) return;
    PassLineEnd(*line_end);
    at = line_end + 1;
  }
}

void TextCursor::PassLineEnd(char byte) {
  bool completes_cr_lf = byte == '\n' && after_cr_;
  after_cr_ = byte == '\r';
  if (completes_cr_lf) return;
  ++line_;
  column_ = 1;
}

TextPosition TextPositions::At(std::uint64_t offset) {
  if (offset < passed_) {
    cursor_ = TextCursor();
    passed_ = 0;
  }
  std::uint64_t to = std::min<std::uint64_t>(offset, bytes_.size());
  cursor_.Pass(bytes_.substr(passed_, to - passed_));
  passed_ = to;
  return cursor_.Position();
}

}  // namespace tiding
