/*
 * Adds whole lines to an item's block of text and enlarges that block.
 */
#include "news/news_item.h"

#include <algorithm>

namespace tiding {

void ItemLines::Append(std::string_view line) {
  MakeRoom(line.size());
  std::copy(line.begin(), line.end(), text_.get() + Size());
  // EndLine takes the line's length from here.
  open_line_ = line.size();
  EndLine();
}

void ItemLines::Grow(std::size_t count) {
  // The open line's bytes must move too, though Size() leaves them out.
  std::size_t used = Size() + open_line_;
  std::size_t capacity = std::max(2 * capacity_, used + count + kCopySlack);
  std::unique_ptr<char[]> text = std::make_unique_for_overwrite<char[]>(capacity);
  if (used > 0) std::copy_n(text_.get(), used, text.get());
  text_ = std::move(text);
  capacity_ = capacity;
}

}  // namespace tiding
