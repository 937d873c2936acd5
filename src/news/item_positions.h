// Where the lines of the item being read stand in the news file, as an editor counts: found from
// the item's own text, moving on from where the item starts, so that nothing of the file before it
// is kept. Its line ends are counted as they stood in the file: the reader keeps every byte of a
// line but the NUL bytes it drops, and the file's CR or CR LF after the line is one line end, as
// the CR LF that the item keeps there. (A dropped NUL byte moves the columns after it on its
// line.)
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "base/text_positions.h"
#include "news/news_item.h"

namespace tiding {

class ItemPositions {
 public:
  // The next item starts where the last one passed ended.
  void StartItem() { lines_ = 0; }
  // A line of the item starts.
  void StartLine() {
    if (lines_ < starts_.size()) starts_[lines_] = cursor_;
    current_ = cursor_.Position();
    ++lines_;
  }
  // Bytes of the line, as the reader keeps them.
  void Pass(std::string_view bytes) { cursor_.Pass(bytes); }
  // The line's end in the file.
  void EndLine() { cursor_.Pass("\r\n"); }
  // StartLine, Pass and EndLine for each line the item holds from `first` on.
  void PassLines(const ItemLines& lines, std::size_t first = 0);

  // The lines started.
  std::size_t Lines() const { return lines_; }
  // Where a line starts, of the first kMostItemLines + 1.
  TextPosition LineStart(std::size_t line) const { return starts_[line].Position(); }
  // Where the line started last starts.
  TextPosition CurrentLineStart() const { return current_; }
  // Where the byte at `offset` of the line's text stands.
  TextPosition Within(std::size_t line, std::string_view text, std::size_t offset) const;
  // Where the next line would start: after the item, where the next one does.
  TextPosition Next() const { return cursor_.Position(); }

 private:
  TextCursor cursor_;
  std::size_t lines_ = 0;
  TextPosition current_{1, 1};
  std::array<TextCursor, kMostItemLines + 1> starts_{};
};

}  // namespace tiding
