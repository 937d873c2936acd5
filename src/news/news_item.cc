#include "news/news_item.h"

namespace tiding {

bool IsEndMark(std::string_view line) { return line.starts_with(EndMark); }

std::string_view BodyLines::operator[](std::size_t index) const {
  std::size_t start = index == 0 ? 0 : line_ends_[index - 1];
  return std::string_view(text_).substr(start, line_ends_[index] - start);
}

void BodyLines::Append(std::string_view line) {
  text_.append(line);
  line_ends_.push_back(text_.size());
}

}  // namespace tiding
