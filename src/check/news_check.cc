#include "check/news_check.h"

#include <optional>
#include <string>

#include "base/failure.h"
#include "base/text_positions.h"
#include "bulletin/bulletin_line.h"
#include "bulletin/bulletin_writer.h"
#include "bulletin/item_heading.h"
#include "check/shown_text.h"
#include "news/news_reader.h"
#include "platform/memory_files.h"
#include "run/error_stop.h"

namespace tiding::check {
namespace {

constexpr std::string_view kNewsName = "news";
// A text line wider than this wraps on the callers' 80-column screens.
constexpr std::size_t kWidestTextLine = 79;
// Reading and writing an item stop alike when it outgrows the memory.
constexpr const char* kItemTooLarge =
    "the item that starts here is too large for the memory Tiding may use";

struct RunningStyle {
  const BulletinStyle* Style = nullptr;
  std::optional<BulletinWriter> Writer;
  bool Stopped = false;
};

class ItemChecker {
 public:
  ItemChecker(platform::Host& host, std::string_view news)
      : memory_(host), news_(news), positions_(news), reader_(memory_) {
    memory_.Files[std::string(kNewsName)] = std::string(news);
  }

  std::vector<Finding> Run(std::span<const BulletinStyle* const> styles);

 private:
  // The editor's line number of a line of the item, for messages.
  std::string LineNumber(std::size_t line_of_item) const;
  // An error at the offset, where tiding stops with the failure.
  void Error(std::uint64_t offset, const Failure& failure, const std::string& kind,
             const std::string& message, std::vector<const BulletinStyle*> styles);
  void Warning(std::uint64_t offset, const std::string& code, const std::string& message);

  void CheckItem(const ItemHeading& heading);
  void ReaderStopped(const Failure& failure, std::vector<const BulletinStyle*> styles);
  void WriterStopped(const Failure& failure, const ItemHeading& heading, const RunningStyle& style);

  platform::MemoryFileHost memory_;
  std::string_view news_;
  TextPositions positions_;
  NewsReader reader_;
  std::size_t items_read_ = 0;
  NewsItem item_;
  std::vector<Finding> findings_;
};

std::vector<Finding> ItemChecker::Run(std::span<const BulletinStyle* const> styles) {
  std::vector<RunningStyle> running(styles.size());
  for (std::size_t index = 0; index < styles.size(); ++index) running[index].Style = styles[index];
  HeadingMaker headings;
  try {
    reader_.Open(kNewsName);
    for (RunningStyle& style : running) {
      style.Writer.emplace(memory_, *style.Style);
      style.Writer->Create();
      style.Writer->WriteHeader();
    }
    while (!reader_.AtEnd()) {
      reader_.ReadItem(item_);
      ++items_read_;
      ItemHeading heading = headings.MakeItemHeading(item_);
      CheckItem(heading);
      for (RunningStyle& style : running) {
        if (style.Stopped) continue;
        try {
          style.Writer->WriteItem(item_);
        } catch (const Failure& failure) {
          WriterStopped(failure, heading, style);
          style.Stopped = true;
        }
      }
    }
    for (RunningStyle& style : running) {
      if (style.Stopped) continue;
      style.Writer->WriteTrailer();
      style.Writer->Close();
    }
  } catch (const Failure& failure) {
    std::vector<const BulletinStyle*> still_running;
    for (const RunningStyle& style : running) {
      if (!style.Stopped) still_running.push_back(style.Style);
    }
    // When every style has stopped already, tiding does not get this far; the failure is still
    // one to mend, once the earlier ones are.
    if (still_running.empty()) still_running.assign(styles.begin(), styles.end());
    ReaderStopped(failure, still_running);
  }
  return std::move(findings_);
}

void ItemChecker::Error(std::uint64_t offset, const Failure& failure, const std::string& kind,
                        const std::string& message, std::vector<const BulletinStyle*> styles) {
  std::string report(ErrorText(failure.Code()));
  std::string address(AddressText(failure.Where()).View());
  std::string text = report + ": " + message;
  // The same error in another style is one finding that concerns both.
  for (Finding& finding : findings_) {
    if (finding.Kind == Severity::kError && finding.Offset == offset && finding.Message == text &&
        finding.ReportAddress == address) {
      finding.Styles.insert(finding.Styles.end(), styles.begin(), styles.end());
      return;
    }
  }
  findings_.push_back({Severity::kError, kind, offset, text, std::move(styles), report, address});
}

void ItemChecker::Warning(std::uint64_t offset, const std::string& code,
                          const std::string& message) {
  findings_.push_back({Severity::kWarning, code, offset, message, {}, {}});
}

std::string ItemChecker::LineNumber(std::size_t line_of_item) const {
  return "line " + Number(positions_.At(item_.FileOffset(line_of_item)).Line);
}

void ItemChecker::CheckItem(const ItemHeading& heading) {
  if (!MonthNameOf(item_.DateLine())) {
    std::string_view date_line = item_.DateLine();
    std::string_view field = date_line.size() > 3 ? date_line.substr(3, 2) : std::string_view();
    std::string shows = heading.MonthText.empty()
                            ? "no month"
                            : "the month of the item before, " + std::string(heading.MonthText);
    Warning(item_.FileOffset(0) + std::min<std::size_t>(date_line.size(), 3), "unknown-month",
            "bytes 4 and 5 of the date line, " + Quoted(field) +
                ", name no month from 01 to 12; the item shows " + shows);
  }
  if (heading.FittedHeadline.size() < item_.Headline().size()) {
    std::string_view lost = item_.Headline().substr(heading.FittedHeadline.size());
    Warning(item_.FileOffset(1) + heading.FittedHeadline.size(), "cut-headline",
            "the headline is cut to fit the box; callers will not see " + Quoted(lost));
  }
  for (std::size_t index = 0; index + 1 < item_.BodyLineCount(); ++index) {
    std::size_t widest = WidestRowOf(item_.BodyLine(index));
    if (widest > kWidestTextLine) {
      Warning(item_.FileOffset(kHeadingLines + index), "wide-line",
              "this text line is " + Number(widest) +
                  " columns wide, wider than the 79 that the callers' 80-column screens show in "
                  "one row");
    }
  }
}

void ItemChecker::ReaderStopped(const Failure& failure, std::vector<const BulletinStyle*> styles) {
  const FailureCause& cause = failure.Cause();
  const std::uint64_t item_start = item_.FileOffset(0);
  switch (cause.What) {
    case Cause::kNewsEndsInsideItem: {
      std::optional<std::string> left_over = DescribeLeftOver(ReadPart(news_.substr(item_start)));
      if (left_over && items_read_ > 0) {
        Error(item_start, failure, "after-last-item",
              "what follows the last end-mark line (" + *left_over +
                  ") is taken for the start of another item, which the file does not hold; "
                  "remove it",
              std::move(styles));
      } else if (left_over) {
        Error(item_start, failure, "after-last-item",
              "the file holds no item, only " + *left_over +
                  ", which is taken for the start of one; remove it",
              std::move(styles));
      } else if (cause.Line == 1) {
        Error(item_start, failure, "input-past-end",
              "the file ends after the date line of an item (" + LineNumber(0) +
                  "), before its headline and its end-mark line " + Quoted(kEndMark),
              std::move(styles));
      } else {
        Error(item_start, failure, "input-past-end",
              "the file ends inside the item whose date line is " + LineNumber(0) +
                  " and headline " + LineNumber(1) + ": its end-mark line " + Quoted(kEndMark) +
                  " is missing",
              std::move(styles));
      }
      return;
    }
    case Cause::kNewsLineTooLong: {
      const std::uint64_t line_start = item_.FileOffset(cause.Line);
      platform::MemoryFileHost rest(memory_);
      rest.Files[std::string(kNewsName)] = std::string(news_.substr(line_start));
      NewsReader measure(rest);
      measure.Open(kNewsName);
      Error(line_start, failure, "line-too-long",
            "this line is " + Number(measure.MeasureLine()) +
                " bytes long; a line of the news file holds at most " + Number(kLongestNewsLine),
            std::move(styles));
      return;
    }
    case Cause::kTooManyLines:
      Error(item_start, failure, "too-many-lines",
            "the item that starts here has more than " + Number(kMaxBodyLines - 1) +
                " text lines; " + LineNumber(cause.Line) + " is its " + Number(kMaxBodyLines) +
                "th; split it into two items",
            std::move(styles));
      return;
    case Cause::kOutOfStringSpace:
    case Cause::kHostFault:
    case Cause::kNoRoomForBox:
    case Cause::kBulletinLineTooLong:
      break;
  }
  Error(item_start, failure, "item-too-large", kItemTooLarge, std::move(styles));
}

void ItemChecker::WriterStopped(const Failure& failure, const ItemHeading& heading,
                                const RunningStyle& style) {
  const FailureCause& cause = failure.Cause();
  std::vector<const BulletinStyle*> styles = {style.Style};
  const std::string box_too_wide = "the headline of " + Number(item_.Headline().size()) +
                                   " bytes makes a box line longer than " +
                                   Number(kLongestBulletinLine) + " bytes; shorten it";
  switch (cause.What) {
    case Cause::kBulletinLineTooLong: {
      if (cause.Line < kHeadingLines) {
        Error(item_.FileOffset(1), failure, "box-too-wide", box_too_wide, std::move(styles));
        return;
      }
      std::size_t length = item_.Lines[cause.Line].size();
      Error(item_.FileOffset(cause.Line), failure, "bulletin-line-too-long",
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
        Error(item_.FileOffset(1), failure, "box-too-wide", box_too_wide, std::move(styles));
        return;
      }
      std::size_t trailing = item_.Headline().size() - (item_.Headline().find_last_not_of(' ') + 1);
      Error(item_.FileOffset(1), failure, "no-room-for-box",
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
  Error(item_.FileOffset(0), failure, "item-too-large", kItemTooLarge, std::move(styles));
}

}  // namespace

std::vector<Finding> CheckItems(platform::Host& host, std::string_view news,
                                std::span<const BulletinStyle* const> styles) {
  return ItemChecker(host, news).Run(styles);
}

}  // namespace tiding::check
