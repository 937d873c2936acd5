#include "news/news_item.h"

#include <algorithm>

namespace tiding {

void BodyLines::Append(std::string_view line) {
  if (starts_.empty()) Clear();
  MakeRoom(line.size());
  std::copy(line.begin(), line.end(), text_.get() + size_);
  size_ += line.size();
  EndLine();
}

void BodyLines::Clear() {
  size_ = 0;
  noted_ = 0;
  starts_.assign(1, 0);
  longest_ = 0;
}

void BodyLines::Grow(std::size_t count) {
  std::size_t capacity = std::max(2 * capacity_, size_ + count + kCopySlack);
  std::unique_ptr<char[]> text = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ > 0) std::copy_n(text_.get(), size_, text.get());
  text_ = std::move(text);
  capacity_ = capacity;
}

void NewsItem::Clear() {
  DateLine.clear();
  Headline.clear();
  Body.Clear();
}

}  // namespace tiding
