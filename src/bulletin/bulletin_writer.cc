#include "bulletin/bulletin_writer.h"

#include <algorithm>
#include <array>

namespace tiding {
namespace {

constexpr std::string_view kTopRightCorner = "\xB7";     // ╖
constexpr std::string_view kBottomRightCorner = "\xBD";  // ╜

}  // namespace

BulletinWriter::BulletinWriter(platform::Host& host, const BulletinStyle& style)
    : style_(style), file_(host) {
  std::string_view prefix = style.Codes.BodyPrefix;
  std::copy_n(prefix.begin(), std::min(prefix.size(), body_prefix_.size() - kCopySlack),
              body_prefix_.begin());
}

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
  WriteBody(item.Body);
  file_.WriteBlankLine();
}

void BulletinWriter::WriteBody(const BodyLines& body) {
  // Every line but the last, the end-mark line: the reader ends an item at its first one.
  std::size_t lines = body.Count() - 1;
  std::string_view prefix(body_prefix_.data(), style_.Codes.BodyPrefix.size());
  line_of_item_ = {ItemLine::Part::kBody, 0};
  if (lines == 0) return;
  if (prefix.empty()) return file_.AppendPadded(body.WithLineEnds(0, lines));
  bool every_line_fits = prefix.size() + body.Longest() <= kLongestText;
  for (std::size_t index = 0; index < lines; ++index) {
    if (!every_line_fits) {
      line_of_item_.BodyIndex = index;
      RequireTextLength(prefix.size() + body[index].size());
    }
    file_.AppendPadded(prefix);
    file_.AppendPadded(body.WithLineEnds(index, index + 1));
  }
}

void BulletinWriter::WriteTrailer() {
  for (std::string_view line : style_.Codes.Trailer) file_.WriteLine(line);
}

void BulletinWriter::Close() { file_.Close(); }

}  // namespace tiding
