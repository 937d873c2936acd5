/*
 * Writes one bulletin in a style's codes: a header, a box and body for each item, then the
 * trailer. Create opens the file that the later calls write to, and Close ends it. The heading's
 * widths and texts are worked out once per item and shared by the box's three rows.
 */
#include "bulletin/boxed_bulletin.h"

#include <array>

namespace tiding {
namespace {

constexpr std::string_view kTopRightCorner = "\xB7";     // ╖
constexpr std::string_view kBottomRightCorner = "\xBD";  // ╜

}  // namespace

void BoxedBulletin::Create() { file_.Create(codes_.file_name); }

void BoxedBulletin::WriteHeader() { file_.WriteLine(codes_.header); }

void BoxedBulletin::WriteItem(const NewsItem& item) {
  ItemHeading heading = headings_.MakeItemHeading(item);

  // The three rows share line_, so each is written out before the next Start.
  line_.Start({codes_.top_left, MakeRule(heading.BoxWidth), kTopRightCorner});
  file_.WriteLine(line_.Pieces());

  // The tail's rule is made after the rest of the line is joined, as a negative length fails.
  line_.Start({codes_.middle_left, heading.MonthText, " ", heading.DayText, ".  ",
               codes_.headline_colour, heading.FittedHeadline, codes_.middle_right});
  line_.Append({MakeRule(heading.TailLength)});
  file_.WriteLine(line_.Pieces());

  line_.Start({codes_.bottom_left, MakeRule(heading.BoxWidth), kBottomRightCorner});
  file_.WriteLine(line_.Pieces());
  file_.WriteLine(codes_.after_box);

  for (std::size_t index = 0; index < item.Body.Count(); ++index) {
    std::string_view line = item.Body[index];
    if (IsEndMark(line)) continue;
    // The prefix counts towards the limit, and the check comes before the line is written.
    RequireTextLength(codes_.body_prefix.size() + line.size());
    file_.WriteLine(std::array{codes_.body_prefix, line});
  }
  file_.WriteBlankLine();
}

void BoxedBulletin::WriteTrailer() {
  for (std::string_view line : codes_.trailer) file_.WriteLine(line);
}

void BoxedBulletin::Close() { file_.Close(); }

}  // namespace tiding
