#include "bulletin/bulletin_writer.h"

#include <algorithm>
#include <array>

namespace tiding {
namespace {

constexpr PaddedText<3> kTopRightCorner("\xB7");     // ╖
constexpr PaddedText<3> kBottomRightCorner("\xBD");  // ╜
constexpr PaddedText<3> kBlank(" ");
constexpr PaddedText<3> kAfterDay(".  ");

// The rules are views of one run of rule characters, with room after it.
LinePiece Rule(std::int16_t length) { return {MakeRule(length), true}; }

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

void BulletinWriter::WriteHeader() { file_.WriteLine(style_.Codes.Header); }

void BulletinWriter::WriteItem(const NewsItem& item) {
  ItemHeading heading = headings_.MakeItemHeading(item);

  const BulletinCodes& codes = style_.Codes;
  line_of_item_ = {ItemLine::Part::kTop};
  LinePiece top_left = Code(top_left_, codes.TopLeft);
  LinePiece rule = Rule(heading.BoxWidth);
  std::size_t top = LengthOf(top_left, rule, PieceOf(kTopRightCorner));
  RequireTextLength(top);
  file_.WriteLineOf(top, top_left, rule, PieceOf(kTopRightCorner));

  // The tail's rule is made after the rest of the line is joined, as a negative length fails.
  line_of_item_ = {ItemLine::Part::kMiddle};
  LinePiece middle_left = Code(middle_left_, codes.MiddleLeft);
  LinePiece month = {heading.MonthText, true};
  LinePiece headline_colour = Code(headline_colour_, codes.HeadlineColour);
  LinePiece middle_right = Code(middle_right_, codes.MiddleRight);
  std::size_t middle =
      LengthOf(middle_left, month, PieceOf(kBlank), LinePiece(heading.DayText), PieceOf(kAfterDay),
               headline_colour, LinePiece(heading.FittedHeadline), middle_right);
  RequireTextLength(middle);
  LinePiece tail = Rule(heading.TailLength);
  middle += tail.Text.size();
  RequireTextLength(middle);
  file_.WriteLineOf(middle, middle_left, month, PieceOf(kBlank), LinePiece(heading.DayText),
                    PieceOf(kAfterDay), headline_colour, LinePiece(heading.FittedHeadline),
                    middle_right, tail);

  line_of_item_ = {ItemLine::Part::kBottom};
  LinePiece bottom_left = Code(bottom_left_, codes.BottomLeft);
  std::size_t bottom = LengthOf(bottom_left, rule, PieceOf(kBottomRightCorner));
  RequireTextLength(bottom);
  file_.WriteLineOf(bottom, bottom_left, rule, PieceOf(kBottomRightCorner));
  line_of_item_ = {ItemLine::Part::kAfterBox};
  file_.WriteLine(style_.Codes.AfterBox);
  WriteBody(item);
  file_.WriteBlankLine();
}

LinePiece BulletinWriter::Code(const PaddedCode& padded, std::string_view code) {
  // A code longer than the room kept for it is copied byte for byte.
  if (padded.View().size() == code.size()) return PieceOf(padded);
  return code;
}

void BulletinWriter::WriteBody(const NewsItem& item) {
  // Every body line but the last, the end-mark line: the reader ends an item at its first one.
  std::size_t lines = item.BodyLineCount() - 1;
  std::size_t first = kHeadingLines;
  line_of_item_ = {ItemLine::Part::kBody, 0};
  if (lines == 0) return;
  LinePiece prefix = Code(body_prefix_, style_.Codes.BodyPrefix);
  if (prefix.Text.empty()) {
    // No line is longer with the prefix than it was in the news file: the lines go at once.
    return file_.AppendPadded(item.Lines.WithLineEnds(first, first + lines));
  }
  std::size_t written =
      file_.AppendLines(prefix, item.Lines.Text(), item.Lines.Starts(first, first + lines));
  if (written < lines) {
    line_of_item_.BodyIndex = written;
    LineTooLong(CallSite());
  }
}

void BulletinWriter::WriteTrailer() {
  for (std::string_view line : style_.Codes.Trailer) file_.WriteLine(line);
}

void BulletinWriter::Close() { file_.Close(); }

}  // namespace tiding
