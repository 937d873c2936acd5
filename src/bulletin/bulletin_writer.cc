#include "bulletin/bulletin_writer.h"

#include <algorithm>
#include <array>

namespace tiding {
namespace {

constexpr PaddedText<3> kTopRightCorner("\xB7");     // ╖
constexpr PaddedText<3> kBottomRightCorner("\xBD");  // ╜
constexpr PaddedText<3> kBlank(" ");
constexpr PaddedText<3> kAfterDay(".  ");

// The box's lines show the headline.
constexpr std::size_t kHeadline = 1;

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

  LinePiece rule = Rule(heading.BoxWidth);
  std::size_t top = LengthOf(top_left_.Piece, rule, PieceOf(kTopRightCorner));
  RequireTextLength(top, kHeadline, Address::kBoxTopLine);
  file_.WriteLineOf(top, top_left_.Piece, rule, PieceOf(kTopRightCorner));

  // The tail's rule is made after the rest of the line is joined, as a negative length fails.
  // The day and the headline are parts of the item's lines, which have room after them.
  LinePiece month = {heading.MonthText, true};
  LinePiece day = {heading.DayText, true};
  LinePiece headline = {heading.FittedHeadline, true};
  std::size_t middle = LengthOf(middle_left_.Piece, month, PieceOf(kBlank), day, PieceOf(kAfterDay),
                                headline_colour_.Piece, headline, middle_right_.Piece);
  RequireTextLength(middle, kHeadline, Address::kBoxMiddleLine);
  LinePiece tail = Rule(heading.TailLength);
  middle += tail.Text.size();
  RequireTextLength(middle, kHeadline, Address::kBoxMiddleLineWithTail);
  file_.WriteLineOf(middle, middle_left_.Piece, month, PieceOf(kBlank), day, PieceOf(kAfterDay),
                    headline_colour_.Piece, headline, middle_right_.Piece, tail);

  std::size_t bottom = LengthOf(bottom_left_.Piece, rule, PieceOf(kBottomRightCorner));
  RequireTextLength(bottom, kHeadline, Address::kBoxBottomLine);
  file_.WriteLineOf(bottom, bottom_left_.Piece, rule, PieceOf(kBottomRightCorner));
  file_.WriteLine(style_.Codes.AfterBox);
  WriteBody(item);
  file_.WriteBlankLine();
}

void BulletinWriter::WriteBody(const NewsItem& item) {
  // Every body line but the last, the end-mark line: the reader ends an item at its first one.
  std::size_t lines = item.BodyLineCount() - 1;
  std::size_t first = kHeadingLines;
  if (lines == 0) return;
  const LinePiece& prefix = body_prefix_.Piece;
  if (prefix.Text.empty()) {
    // No line is longer with the prefix than it was in the news file: the lines go at once.
    return file_.Append(item.Lines.WithLineEnds(first, first + lines));
  }
  std::size_t written =
      file_.AppendLines(prefix, item.Lines.Text(), item.Lines.Starts(first, first + lines));
  if (written < lines) {
    std::size_t line = first + written;
    LineTooLong(prefix.Text.size() + item.Lines[line].size(), line, Address::kTextLine);
  }
}

void BulletinWriter::WriteTrailer() {
  for (std::string_view line : style_.Codes.Trailer) file_.WriteLine(line);
}

void BulletinWriter::Close() { file_.Close(); }

}  // namespace tiding
