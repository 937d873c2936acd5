#include "show/news_places.h"

#include <algorithm>

#include "bulletin/box_layout.h"

namespace tiding::show {
namespace {}  // namespace

NewsPlaces::NewsPlaces(const BulletinStyle& style)
    : prefix_(style.Codes.BodyPrefix.size()), bulletin_line_(2 + LineEndsIn(style.Codes.Header)) {}

void NewsPlaces::Item(const NewsItem& item, std::uint64_t passed) {
  while (!items_.empty() && items_.front().BulletinEnd <= passed) items_.pop_front();
  if (lost_from_) return;
  // The headline is cut to fit its box: a line end in it, or in the date line's day, leaves
  // the bulletin's lines from here on unknown.
  std::string_view day = item.DateLine().substr(0, 2);
  if (LineEndsIn(day) != 0 || LineEndsIn(item.Headline()) != 0) {
    lost_from_ = bulletin_line_;
    return;
  }
  positions_.StartItem();
  positions_.PassLines(item.Lines);
  ItemPlaces places{bulletin_line_,
                    0,
                    positions_.LineStart(1).Line,
                    day.find('\x1b') != std::string_view::npos,
                    {}};
  std::uint64_t bulletin = bulletin_line_ + kLinesBeforeBody;
  // The last body line is the end mark, which the bulletin does not show.
  std::size_t shown = item.BodyLineCount() - 1;
  places.Body.reserve(shown);
  // A body line takes as many lines in the bulletin as in the news file: its prefix holds no
  // line end.
  for (std::size_t line = kHeadingLines; line < kHeadingLines + shown; ++line) {
    std::uint64_t news = positions_.LineStart(line).Line;
    places.Body.push_back({bulletin, news});
    bulletin += positions_.LineStart(line + 1).Line - news;
  }
  places.BulletinEnd = bulletin + kLinesAfterBody;
  bulletin_line_ = places.BulletinEnd;
  items_.push_back(std::move(places));
}

RefusedSequence NewsPlaces::InNewsFile(const RefusedSequence& sequence) const {
  RefusedSequence in_bulletin = sequence;
  in_bulletin.InConvertedBulletin = true;
  std::uint64_t line = sequence.Line;
  if (lost_from_ && line >= *lost_from_) return in_bulletin;
  auto item = std::find_if(items_.begin(), items_.end(), [&](const ItemPlaces& places) {
    return places.BulletinFirst <= line && line < places.BulletinEnd;
  });
  if (item == items_.end()) return in_bulletin;
  if (line == item->BulletinFirst + kBoxMiddleLine) {
    if (item->DayHoldsAnEscape) return in_bulletin;
    return {item->Headline, 0, sequence.Bytes};
  }
  // The body line that starts at the line, or last before it.
  auto body = std::upper_bound(
      item->Body.begin(), item->Body.end(), line,
      [](std::uint64_t at, const BodyLine& body_line) { return at < body_line.Bulletin; });
  if (body == item->Body.begin() || line + 1 >= item->BulletinEnd) return in_bulletin;
  --body;
  std::uint64_t column = sequence.Column;
  if (line == body->Bulletin) column = column > prefix_ ? column - prefix_ : 0;
  return {body->News + (line - body->Bulletin), columns_known_ ? column : 0, sequence.Bytes};
}

}  // namespace tiding::show
