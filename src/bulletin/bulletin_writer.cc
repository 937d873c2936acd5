#include "bulletin/bulletin_writer.h"

#include "bulletin/box_layout.h"

namespace tiding {
namespace {

constexpr TextWithSlack<3> kTopRight(kTopRightCorner);
constexpr TextWithSlack<3> kBottomRight(kBottomRightCorner);
constexpr TextWithSlack<3> kMonthEnd(kAfterMonth);
constexpr TextWithSlack<3> kDayEnd(kAfterDay);

// The box's lines show the headline.
constexpr std::size_t kHeadline = 1;

// The rules are views of one run of rule characters, with slack after it.
LinePiece Rule(std::int16_t length) { return {MakeRule(length), Slack::kAfter}; }

}  // namespace

BulletinWriter::BulletinWriter(platform::Host& host, const BulletinStyle& style)
    : style_(style),
      file_(host),
      top_left_(style.Codes.TopLeft),
      middle_left_(style.Codes.MiddleLeft),
      headline_colour_(style.Codes.HeadlineColour),
      middle_right_(style.Codes.MiddleRight),
      bottom_left_(style.Codes.BottomLeft),
      body_prefix_(style.Codes.BodyPrefix) {}

void BulletinWriter::Create() { file_.Create(style_.FileName); }

void BulletinWriter::WriteHeader() { file_.WriteLine(StyleLine(style_.Codes.Header)); }

void BulletinWriter::WriteItem(const NewsItem& item) {
  const ItemHeading heading = headings_.MakeItemHeading(item);
  const LinePiece rule = Rule(heading.BoxWidth);
  file_.WriteLine(
      JoinLine({Address::kBoxTopLine, kHeadline}, {top_left_.Piece, rule, PieceOf(kTopRight)}));

  // The tail's rule is made after the rest of the line is joined, as a negative length fails.
  // The day and the headline are parts of the item's lines, which have slack after them.
  const auto up_to_the_tail =
      JoinLine({Address::kBoxMiddleLine, kHeadline},
               {middle_left_.Piece, LinePiece(heading.MonthText, Slack::kAfter), PieceOf(kMonthEnd),
                LinePiece(heading.DayText, Slack::kAfter), PieceOf(kDayEnd), headline_colour_.Piece,
                LinePiece(heading.FittedHeadline, Slack::kAfter), middle_right_.Piece});
  file_.WriteLine(JoinLine({Address::kBoxMiddleLineWithTail, kHeadline}, up_to_the_tail,
                           Rule(heading.TailLength)));

  file_.WriteLine(JoinLine({Address::kBoxBottomLine, kHeadline},
                           {bottom_left_.Piece, rule, PieceOf(kBottomRight)}));
  file_.WriteLine(StyleLine(style_.Codes.AfterBox));
  // Every body line but the last, the end-mark line: the reader ends an item at its first one.
  file_.WriteTextLines(body_prefix_.Piece, item.Lines, kHeadingLines,
                       kHeadingLines + item.BodyLineCount() - 1, Address::kTextLine);
  file_.WriteLine(StyleLine(""));
}

void BulletinWriter::WriteTrailer() {
  for (std::string_view line : style_.Codes.Trailer) file_.WriteLine(StyleLine(line));
}

void BulletinWriter::Close() { file_.Close(); }

}  // namespace tiding
