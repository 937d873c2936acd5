#include "news/news_item.h"

#include <algorithm>

namespace tiding {

void BodyLines::Append(std::string_view line) {
  if (starts_.empty()) Clear();
  MakeRoom(line.size());
  std::copy(line.begin(), line.end(), text_.data() + size_);
  size_ += line.size();
  EndLine();
}

void BodyLines::Clear() {
  size_ = 0;
  starts_.assign(1, 0);
  longest_ = 0;
}

void BodyLines::Grow(std::size_t count) {
  text_.resize(std::max(2 * text_.size(), size_ + count + kCopySlack));
}

void NewsItem::Clear() {
  DateLine.clear();
  Headline.clear();
  Body.Clear();
}

}  // namespace tiding
