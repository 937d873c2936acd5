#include "news/news_item.h"

namespace tiding {

void BodyLines::Append(std::string_view line) {
  text_.append(line);
  EndLine();
}

void BodyLines::Clear() {
  text_.clear();
  line_ends_.clear();
}

void NewsItem::Clear() {
  DateLine.clear();
  Headline.clear();
  Body.Clear();
}

}  // namespace tiding
