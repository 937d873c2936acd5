#include "check/news_check.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/limits.h"
#include "bulletin/bulletin_line.h"
#include "bulletin/bulletin_writer.h"
#include "bulletin/item_heading.h"
#include "check/at_code_findings.h"
#include "check/byte_warnings.h"
#include "check/check_host.h"
#include "check/date_findings.h"
#include "check/encodings.h"
#include "check/lf_file_verdict.h"
#include "check/line_mending.h"
#include "check/shown_text.h"
#include "check/structure_findings.h"
#include "news/item_positions.h"
#include "news/news_reader.h"
#include "run/conversion.h"

namespace tiding::check {
namespace {

// Reading and writing an item stop alike when it outgrows the memory.
constexpr const char* kItemTooLarge =
    "the item that starts here is too large for the memory Tiding may use";

// Stands between the checks and the flow of findings: a UTF-16 file is one error, whose report
// is tiding's first stop on it, in place of the findings about its bytes, which are halves of its
// characters.
class Utf16Verdict final : public FindingSink {
 public:
  Utf16Verdict(FindingsFlow& flow, const ByteWarnings& bytes) : flow_(flow), bytes_(bytes) {}

  void Add(Finding finding) override {
    if (!IsUtf16()) {
      flow_.Add(std::move(finding));
    } else if (finding.Kind == Severity::kError && !stop_) {
      stop_ = std::move(finding);
    }
  }
  bool CountsAlone(FindingCode warning) override { return IsUtf16() || flow_.CountsAlone(warning); }
  // The reading has ended: the one error, when the file is UTF-16.
  void End() {
    if (!IsUtf16()) return;
    Finding error{
        Severity::kError, FindingCode::kUtf16, {1, 1}, Utf16Message(bytes_.Start()), {}, "", ""};
    if (stop_) {
      error.Message = stop_->ReportText + ": " + error.Message;
      error.ReportText = stop_->ReportText;
      error.ReportAddress = stop_->ReportAddress;
      error.Styles = stop_->Styles;
    } else {
      error.Kind = Severity::kWarning;
    }
    flow_.Add(std::move(error));
  }

 private:
  bool IsUtf16() const { return bytes_.Start().Encoding == FileEncoding::kUtf16; }

  FindingsFlow& flow_;
  const ByteWarnings& bytes_;
  std::optional<Finding> stop_;
};

class ItemChecker final : public WriterFailures, public ReadingReporter {
 public:
  ItemChecker(platform::Host& host, std::span<const BulletinStyle* const> styles,
              FindingsFlow& findings);

  void Run(std::string_view name);

  void WriterFailed(std::size_t bulletin, const Failure& failure) override {
    writer_failures_.emplace_back(bulletin, failure);
  }

  // Where the reader stops, the error; it then reads on to the item's end, and each further
  // place where tiding stops is given out where it is found.
  void Stopped(const Failure& failure) override;
  void ReadOn(std::string_view bytes) override {
    StartLineReadOn();
    positions_.Pass(bytes);
  }
  void LineEnded() override {
    StartLineReadOn();
    positions_.EndLine();
    line_read_on_ = false;
    // No line read on is checked for a CR alone at its end: those CRs are let go as they pass,
    // or an item that never ends (a file saved as UTF-16) would keep them all.
    bytes_.LoneCrAt(positions_.Next());
  }

 private:
  // The editor's line number of a line of the item, for messages.
  std::string LineNumber(std::size_t line_of_item) const;
  // An error at the place, where tiding stops with the failure.
  void Error(TextPosition at, const Failure& failure, FindingCode code, const std::string& message,
             std::vector<const BulletinStyle*> styles);
  template <typename Message>
  void Warning(TextPosition at, FindingCode code, Message&& message) {
    lf_verdict_.Warn(at, code, message);
  }
  // A finding of a piece, at its place in line `line` of the item.
  void Place(const LineFinding& finding);
  std::vector<const BulletinStyle*> AllStyles() const { return {styles_.begin(), styles_.end()}; }

  void ItemRead();
  void CheckItem(const ItemHeading& heading);
  // The findings of each line read whole: its character set, its tabs, a CR alone at its end.
  void CheckLines();
  // At the item's first stop: the lines read whole before it, placed and checked.
  void PassLinesRead();
  void StartLineReadOn() {
    PassLinesRead();
    if (!line_read_on_) positions_.StartLine();
    line_read_on_ = true;
  }
  // For a file that ends before the item does: the item, when it is no more than line ends,
  // blanks and NUL bytes ("one empty line"); otherwise none.
  std::optional<std::string> LeftOver() const;
  void ReaderStopped(const Failure& failure, const std::optional<std::string>& left_over);
  void WriterStopped(const Failure& failure, const ItemHeading& heading, std::size_t bulletin);

  std::span<const BulletinStyle* const> styles_;
  FindingsFlow& findings_;
  Utf16Verdict verdict_;
  LfFileVerdict lf_verdict_;
  ByteWarnings bytes_;
  CheckHost host_;
  NewsReader reader_;
  std::vector<std::unique_ptr<BulletinWriter>> writers_;
  HeadingMaker headings_;
  NewsItem item_;
  ItemPositions positions_;
  std::size_t items_read_ = 0;
  std::vector<std::pair<std::size_t, Failure>> writer_failures_;  // on the item just read
  std::optional<TextPosition> further_stop_found_;
  // Of the item being read: the reader's stops, whether its lines read whole are passed, whether
  // a line read on has started, and whether the file ended inside it.
  std::size_t stops_ = 0;
  bool lines_read_passed_ = false;
  bool line_read_on_ = false;
  bool ended_inside_item_ = false;
};

ItemChecker::ItemChecker(platform::Host& host, std::span<const BulletinStyle* const> styles,
                         FindingsFlow& findings)
    : styles_(styles),
      findings_(findings),
      verdict_(findings, bytes_),
      lf_verdict_(verdict_, bytes_),
      bytes_(lf_verdict_),
      host_(host, bytes_),
      reader_(host_, this) {
  writers_.reserve(styles.size());
  for (const BulletinStyle* style : styles) {
    writers_.push_back(std::make_unique<BulletinWriter>(host_, *style));
  }
}

void ItemChecker::Run(std::string_view name) {
  reader_.Open(name);
  std::vector<BulletinWriter*> bulletins;
  for (const auto& writer : writers_) bulletins.push_back(writer.get());
  Conversion conversion(reader_, bulletins, *this);
  conversion.Start();
  for (bool reading = true; reading; findings_.PassedTo(positions_.Next())) {
    bytes_.LoneCrAt(positions_.Next());
    positions_.StartItem();
    lf_verdict_.ItemStarted();
    stops_ = 0;
    lines_read_passed_ = line_read_on_ = false;
    reading = conversion.Step(item_);
    if (ended_inside_item_) reading = false;
    if (reading && stops_ == 0) ItemRead();
  }
  if (!ended_inside_item_) conversion.Finish();
  host_.ReadRest();
  bytes_.End();
  lf_verdict_.End();
  verdict_.End();
  reader_.Close();
  for (const auto& writer : writers_) writer->Close();
}

void ItemChecker::ItemRead() {
  ++items_read_;
  lf_verdict_.ItemRead();
  positions_.PassLines(item_.Lines);
  ItemHeading heading = headings_.MakeItemHeading(item_);
  if (items_read_ == 1 && bytes_.Start().Encoding == FileEncoding::kUtf8WithMark) {
    Place(ByteOrderMarkFinding(item_.DateLine(), bytes_.Start()));
  }
  CheckLines();
  CheckItem(heading);
  for (const LineFinding& slip : ItemSlips(item_, heading, styles_)) Place(slip);
  for (const auto& [bulletin, failure] : writer_failures_)
    WriterStopped(failure, heading, bulletin);
  writer_failures_.clear();
}

void ItemChecker::Error(TextPosition at, const Failure& failure, FindingCode code,
                        const std::string& message, std::vector<const BulletinStyle*> styles) {
  std::string report(ErrorText(failure.Code()));
  lf_verdict_.Add({Severity::kError, code, at, report + ": " + message, std::move(styles), report,
                   std::string(AddressText(failure.Where()).View()), further_stop_found_});
}

std::string ItemChecker::LineNumber(std::size_t line_of_item) const {
  return "line " + Number(positions_.LineStart(line_of_item).Line);
}

void ItemChecker::Place(const LineFinding& finding) {
  TextPosition at = positions_.Within(finding.Line, item_.Lines[finding.Line], finding.Byte);
  if (finding.Kind == Severity::kWarning) {
    Warning(at, finding.Code, [&] { return finding.Message; });
  } else {
    lf_verdict_.Add({finding.Kind, finding.Code, at, finding.Message, {}, {}, {}});
  }
}

void ItemChecker::CheckLines() {
  std::size_t lines = std::min(item_.Lines.Count(), positions_.Lines());
  for (std::size_t line = 0; line < lines; ++line) {
    std::string_view text = item_.Lines[line];
    LineRole role = LineRoleOf(line, text);
    for (LineFinding finding : EncodingFindings(text, bytes_.Start())) {
      finding.Line = line;
      Place(finding);
    }
    if (std::optional<LineFinding> tab = TabFinding(text, role)) {
      tab->Line = line;
      Place(*tab);
    }
    if (line + 1 < lines && bytes_.LoneCrAt(positions_.Within(line, text, text.size())) &&
        bytes_.CrLfSeen()) {
      if (std::optional<LineFinding> lone = LoneCrFinding(item_, line)) Place(*lone);
    }
  }
}

void ItemChecker::CheckItem(const ItemHeading& heading) {
  // An empty line before the item, or the byte-order mark before the first, is the one slip that
  // its date line shows.
  bool marked = items_read_ == 1 && bytes_.Start().Encoding == FileEncoding::kUtf8WithMark;
  if (EmptyLinesBeforeDateLine(item_) == 0 && !marked) {
    for (const LineFinding& finding : DateLineFindings(item_.DateLine(), heading)) Place(finding);
  }
  for (LineFinding finding :
       AtCodeFindings(heading.FittedHeadline, CodePlace::kHeadline, styles_)) {
    finding.Line = 1;
    Place(finding);
  }
  if (heading.FittedHeadline.size() < item_.Headline().size()) {
    // The box holds as many as the cut keeps, less the blanks at the end that it keeps as well.
    std::size_t most = heading.FittedHeadline.size() - TrailingBlanksOf(item_.Headline());
    Warning(positions_.Within(1, item_.Headline(), heading.FittedHeadline.size()),
            FindingCode::kCutHeadline, [&] {
              return "the headline is cut to fit the box; callers will not see " +
                     Quoted(item_.Headline().substr(heading.FittedHeadline.size())) +
                     "; shorten it to at most " + Number(most) + " characters";
            });
  }
  for (std::size_t index = 0; index + 1 < item_.BodyLineCount(); ++index) {
    std::string_view line = item_.BodyLine(index);
    for (LineFinding finding : AtCodeFindings(line, CodePlace::kTextLine, styles_)) {
      finding.Line = kHeadingLines + index;
      Place(finding);
    }
    std::size_t widest = WidestRowOf(line);
    if (widest > static_cast<std::size_t>(kWidestShownLine)) {
      RowBreak cut = BreakOfWideRow(line, static_cast<std::size_t>(kWidestShownLine));
      TextPosition at = positions_.Within(kHeadingLines + index, line, cut.Byte);
      Warning(at, FindingCode::kWideLine, [&] {
        return "this text line is " + Number(widest) +
               " columns wide, wider than the 79 that the callers' 80-column screens show in one "
               "row; break it into two lines " +
               (cut.AtBlank ? "at the blank in column " : "before column ") + Number(at.Column);
      });
    }
  }
}

void ItemChecker::PassLinesRead() {
  if (lines_read_passed_) return;
  lines_read_passed_ = true;
  positions_.PassLines(item_.Lines);
  CheckLines();
}

void ItemChecker::Stopped(const Failure& failure) {
  PassLinesRead();
  if (failure.Cause().What == Cause::kNewsEndsInsideItem) ended_inside_item_ = true;
  if (stops_++ == 0) {
    ReaderStopped(failure,
                  failure.Cause().What == Cause::kNewsEndsInsideItem ? LeftOver() : std::nullopt);
    return;
  }
  further_stop_found_ = positions_.Next();
  ReaderStopped(failure, std::nullopt);
  further_stop_found_.reset();
}

std::optional<std::string> ItemChecker::LeftOver() const {
  std::string_view text = item_.Lines.WithLineEnds(0, item_.Lines.Count());
  std::optional<TextPosition> nul = bytes_.LastNulByte();
  TextPosition start = positions_.Lines() > 0 ? positions_.LineStart(0) : positions_.Next();
  TextPosition end = bytes_.Position();
  return DescribeLeftOver(text, nul && *nul >= start,
                          end.Line - start.Line + (end.Column > 1 ? 1 : 0));
}

void ItemChecker::ReaderStopped(const Failure& failure,
                                const std::optional<std::string>& left_over) {
  const FailureCause& cause = failure.Cause();
  std::vector<const BulletinStyle*> styles = AllStyles();
  std::size_t lines = positions_.Lines();
  TextPosition item_start = lines > 0 ? positions_.LineStart(0) : positions_.Next();
  switch (cause.What) {
    case Cause::kNewsEndsInsideItem: {
      if (left_over && items_read_ > 0) {
        Error(item_start, failure, FindingCode::kAfterLastItem,
              "what follows the last end-mark line (" + *left_over +
                  ") is taken for the start of another item, which the file does not hold; "
                  "remove it",
              std::move(styles));
      } else if (left_over) {
        Error(item_start, failure, FindingCode::kAfterLastItem,
              "the file holds no item, only " + *left_over +
                  ", which is taken for the start of one; remove it",
              std::move(styles));
      } else if (lines == 1) {
        Error(item_start, failure, FindingCode::kInputPastEnd,
              "the file ends after the date line of an item (" + LineNumber(0) +
                  "), before its headline and its end-mark line " + Quoted(kEndMark),
              std::move(styles));
      } else {
        Error(item_start, failure, FindingCode::kInputPastEnd,
              "the file ends inside the item whose date line is " + LineNumber(0) +
                  " and headline " + LineNumber(1) + ": its end-mark line " + Quoted(kEndMark) +
                  " is missing",
              std::move(styles));
      }
      return;
    }
    case Cause::kNewsLineTooLong:
      Error(positions_.CurrentLineStart(), failure, FindingCode::kLineTooLong,
            "this line is " + Number(cause.Length) +
                " bytes long; a line of the news file holds at most " + Number(kLongestNewsLine),
            std::move(styles));
      return;
    case Cause::kTooManyLines:
      // Where the item is to be split, for an editor that jumps to the line.
      Error(positions_.LineStart(cause.Line), failure, FindingCode::kTooManyLines,
            "this is the " + Number(kMaxBodyLines) +
                "th text line of the item whose date line is " + LineNumber(0) +
                ", which holds at most " + Number(kMaxBodyLines - 1) +
                "; split the item before this line",
            std::move(styles));
      return;
    case Cause::kOutOfStringSpace:
    case Cause::kHostFault:
    case Cause::kNoRoomForBox:
    case Cause::kBulletinLineTooLong:
      break;
  }
  Error(item_start, failure, FindingCode::kItemTooLarge, kItemTooLarge, std::move(styles));
}

void ItemChecker::WriterStopped(const Failure& failure, const ItemHeading& heading,
                                std::size_t bulletin) {
  const FailureCause& cause = failure.Cause();
  std::vector<const BulletinStyle*> styles = {styles_[bulletin]};
  const std::string box_too_wide = "the headline of " + Number(item_.Headline().size()) +
                                   " bytes makes a box line longer than " +
                                   Number(kLongestBulletinLine) + " bytes; shorten it";
  switch (cause.What) {
    case Cause::kBulletinLineTooLong: {
      if (cause.Line < kHeadingLines) {
        Error(positions_.LineStart(1), failure, FindingCode::kBoxTooWide, box_too_wide,
              std::move(styles));
        return;
      }
      std::size_t length = item_.Lines[cause.Line].size();
      Error(positions_.LineStart(cause.Line), failure, FindingCode::kBulletinLineTooLong,
            "this text line of " + Number(length) + " bytes, with the " +
                Number(cause.Length - length) +
                "-byte colour code in front of it, makes a bulletin line of " +
                Number(cause.Length) + " bytes; a bulletin line holds at most " +
                Number(kLongestBulletinLine),
            std::move(styles));
      return;
    }
    case Cause::kNoRoomForBox: {
      // The box's width passes what 16 bits hold, or the tail after the box is shorter than
      // nothing.
      if (heading.BoxWidth < 0) {
        Error(positions_.LineStart(1), failure, FindingCode::kBoxTooWide, box_too_wide,
              std::move(styles));
        return;
      }
      std::size_t trailing = item_.Headline().size() - (item_.Headline().find_last_not_of(' ') + 1);
      Error(positions_.LineStart(1), failure, FindingCode::kNoRoomForBox,
            "the headline ends in " + Number(trailing) +
                " blanks, which leave no room for the box; remove them",
            std::move(styles));
      return;
    }
    case Cause::kNewsEndsInsideItem:
    case Cause::kNewsLineTooLong:
    case Cause::kTooManyLines:
    case Cause::kHostFault:
    case Cause::kOutOfStringSpace:
      break;
  }
  Error(positions_.LineStart(0), failure, FindingCode::kItemTooLarge, kItemTooLarge,
        std::move(styles));
}

}  // namespace

void CheckNews(platform::Host& host, std::string_view name,
               std::span<const BulletinStyle* const> styles, FindingsFlow& findings) {
  ItemChecker(host, styles, findings).Run(name);
}

}  // namespace tiding::check
