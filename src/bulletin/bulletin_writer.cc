#include "bulletin/bulletin_writer.h"

#include <array>

namespace tiding {
namespace {

constexpr std::string_view kTopRightCorner = "\xB7";     // ╖
constexpr std::string_view kBottomRightCorner = "\xBD";  // ╜

}  // namespace

void BulletinWriter::Create() { file_.Create(style_.FileName); }

void BulletinWriter::WriteHeader() { file_.WriteLine(style_.Codes.Header); }

void BulletinWriter::WriteItem(const NewsItem& item) {
  const BulletinCodes& codes = style_.Codes;
  ItemHeading heading = headings_.MakeItemHeading(item);

  line_of_item_ = {ItemLine::Part::kTop};
  line_.Start({codes.TopLeft, MakeRule(heading.BoxWidth), kTopRightCorner});
  file_.WriteLine(line_.Pieces());

  // The tail's rule is made after the rest of the line is joined, as a negative length fails.
  line_of_item_ = {ItemLine::Part::kMiddle};
  line_.Start({codes.MiddleLeft, heading.MonthText, " ", heading.DayText, ".  ",
               codes.HeadlineColour, heading.FittedHeadline, codes.MiddleRight});
  line_.Append({MakeRule(heading.TailLength)});
  file_.WriteLine(line_.Pieces());

  line_of_item_ = {ItemLine::Part::kBottom};
  line_.Start({codes.BottomLeft, MakeRule(heading.BoxWidth), kBottomRightCorner});
  file_.WriteLine(line_.Pieces());
  line_of_item_ = {ItemLine::Part::kAfterBox};
  file_.WriteLine(codes.AfterBox);

  for (std::size_t index = 0; index < item.Body.Count(); ++index) {
    std::string_view line = item.Body[index];
    if (IsEndMark(line)) continue;
    line_of_item_ = {ItemLine::Part::kBody, index};
    RequireTextLength(codes.BodyPrefix.size() + line.size());
    file_.WriteLine(std::array{codes.BodyPrefix, line});
  }
  file_.WriteBlankLine();
}

void BulletinWriter::WriteTrailer() {
  for (std::string_view line : style_.Codes.Trailer) file_.WriteLine(line);
}

void BulletinWriter::Close() { file_.Close(); }

}  // namespace tiding
