/*
 * Adds whole lines to an item's text, enlarges its block, and turns a line's index into its offset
 * in the file.
 */
#include "news/news_item.h"

#include <algorithm>

namespace tiding {

void ItemLines::Append(std::string_view line) {
  MakeRoom(line.size());
  std::copy(line.begin(), line.end(), text_.get() + Size());
  open_line_ = line.size();
  EndLine();
}

void ItemLines::Grow(std::size_t count) {
  std::size_t used = Size() + open_line_;
  // Doubling keeps repeated growth cheap; the second size covers a request that doubling would
  // not.
  std::size_t capacity = std::max(2 * capacity_, used + count + kCopySlack);
  std::unique_ptr<char[]> text = std::make_unique_for_overwrite<char[]>(capacity);
  if (used > 0) std::copy_n(text_.get(), used, text.get());
  text_ = std::move(text);
  capacity_ = capacity;
}

std::uint64_t LinePlaces::Offset(std::size_t line, const ItemLines& lines) const {
  // The last run that begins at the line or before it.
  auto run = static_cast<std::size_t>(
      std::upper_bound(firsts_.begin(), firsts_.begin() + static_cast<std::ptrdiff_t>(runs_),
                       line) -
      firsts_.begin() - 1);
  return offsets_[run] + (lines.Start(line) - lines.Start(firsts_[run]));
}

}  // namespace tiding
