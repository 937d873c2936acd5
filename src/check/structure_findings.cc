#include "check/structure_findings.h"

#include <algorithm>
#include <string>

#include "base/limits.h"
#include "bulletin/box_layout.h"
#include "bulletin/bulletin_codes.h"
#include "check/shown_text.h"

namespace tiding::check {
namespace {

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view WithoutLeadingBlanks(std::string_view line) {
  // For a line of nothing but blanks the search gives npos, which substr would throw on; the
  // smaller of the two gives an empty view instead.
  return line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
}

BoxColumns BoxColumnsOf(const ItemHeading& heading, const BulletinStyle& style) {
  return tiding::BoxColumnsOf(heading, style.Codes, ShownColumns);
}

std::optional<LineFinding> TrailingBlanksFinding(const NewsItem& item, const ItemHeading& heading,
                                                 std::span<const BulletinStyle* const> styles) {
  std::string_view headline = item.Headline();
  std::size_t blanks = TrailingBlanksOf(headline);
  // With no room for the box, tiding stops: that is the error no-room-for-box.
  if (blanks == 0 || heading.TailLength < 0 || styles.empty()) return std::nullopt;
  std::string message = "the headline ends in " + Plural(blanks, "blank");
  // The blanks are counted again in the fitted headline, since the cut may have dropped some or
  // all of them. Only those left there can disturb the box.
  std::size_t shown = TrailingBlanksOf(heading.FittedHeadline);
  if (shown == 0) {
    message += blanks == 1 ? ", which the cut to fit the box drops, so that it shows nowhere now"
                           : ", which the cut to fit the box drops, so that they show nowhere now";
  } else {
    if (shown < blanks) message += ", of which the cut to fit the box keeps " + Number(shown);
    // The side is off by the blanks at both ends of the headline, and by a day shorter than the
    // two bytes the box is made for.
    BoxColumns first = BoxColumnsOf(heading, *styles[0]);
    // Any style would need the check above that the list is not empty; the first one stands for
    // all of them here, while the wrap below is measured for each style. An offset of zero or less
    // is not mentioned.
    int off = first.MiddleSide - first.Corners;
    std::string effects;
    if (off > 0) {
      effects = "the right side of the box's middle line stands " +
                Plural(static_cast<std::size_t>(off), "column") + " right of its corners";
    }
    // Each style whose middle line then wraps: "80 columns wide in the Wildcat! bulletin".
    std::string wrapped;
    for (const BulletinStyle* style : styles) {
      BoxColumns columns = BoxColumnsOf(heading, *style);
      if (columns.MiddleWidth <= kWidestShownLine) continue;
      wrapped += (wrapped.empty() ? "" : " and ") +
                 Number(static_cast<std::size_t>(columns.MiddleWidth)) + " columns wide in the " +
                 std::string(style->Title) + " bulletin";
    }
    if (!wrapped.empty()) {
      effects += (effects.empty() ? "" : ", and ") + std::string("that line is ") + wrapped +
                 ", so that it wraps on the callers' 80-column screens";
    }
    message += effects.empty() ? ", which the bulletin does not show now" : ": " + effects;
  }
  message += blanks == 1 ? "; tiding-check --fix removes it" : "; tiding-check --fix removes them";
  // The finding points at the first of the trailing blanks: a headline of 20 bytes with 3 blanks
  // at its end gives byte 17.
  return LineFinding{Severity::kWarning, FindingCode::kTrailingBlanks, 1, headline.size() - blanks,
                     message};
}

LineFinding EmptyLinesFinding(const NewsItem& item, std::size_t empty) {
  std::string date_line = Quoted(item.Lines[empty]);
  std::string message =
      empty == 1
          ? "an empty line before this item: tiding takes it for the item's date line, so that "
            "the date line below it, " +
                date_line + ", becomes the headline, and the headline the first text line"
          : Number(empty) +
                " empty lines before this item: tiding takes the first for the item's date line "
                "and the second for its headline, so that the date line below them, " +
                date_line + ", shows as text";
  return {Severity::kWarning, FindingCode::kEmptyLineBeforeItem, 0, 0,
          message + "; remove " + (empty == 1 ? "it" : "them")};
}

LineFinding MistypedEndMarkFinding(std::size_t line, std::string_view text) {
  std::string_view mark = WithoutLeadingBlanks(text);
  mark = mark.substr(0, mark.find_first_of(" \t"));
  return {Severity::kWarning, FindingCode::kMistypedEndMark, line,
          text.size() - WithoutLeadingBlanks(text).size(),
          "this line looks like an end-mark line typed wrongly, " + Quoted(mark) +
              ": an end-mark line begins with \"/***/\" in its first column, so that tiding takes "
              "this one for text and does not end the item here, and the next item's date line "
              "and headline show as text of this one; if an end mark is meant, write \"/***/\" "
              "at the line's start"};
}

LineFinding MissingEndMarkFinding(std::size_t line) {
  return {Severity::kWarning, FindingCode::kMissingEndMark, line, 0,
          "this text line looks like a date line, and the next like a headline: perhaps the "
          "end-mark line \"/***/\" of the item before them is missing, and then tiding shows "
          "them, and their text, as text of the item above, with no box of their own; if so, put "
          "\"/***/\" on a line before this one"};
}

// Whether a text line of the item, and the one after it, look like the start of another item.
bool StartsAnotherItem(const NewsItem& item, std::size_t line) {
  // Two lines must agree, because a date alone on a line is common enough in running text. A date
  // line that is the item's last line therefore gives no finding.
  if (line + 1 >= item.Lines.Count() || !LooksLikeDateLine(item.Lines[line])) return false;
  std::string_view next = item.Lines[line + 1];
  // A headline is any line that is not blank, not another date and not an end mark, typed rightly
  // or wrongly.
  return !IsBlank(next) && !IsEndMark(next) && !LooksLikeDateLine(next) &&
         !LooksLikeMistypedEndMark(next);
}

}  // namespace

// Counts lines of blanks and tabs as empty too. Gives 0 unless a date line comes right after them,
// so an item of nothing but empty lines, or one whose first filled line is something else, is not
// reported here.
std::size_t EmptyLinesBeforeDateLine(const NewsItem& item) {
  std::size_t empty = 0;
  while (empty < item.Lines.Count() && IsBlank(item.Lines[empty])) ++empty;
  if (empty == item.Lines.Count() || !LooksLikeDateLine(item.Lines[empty])) return 0;
  return empty;
}

// Counts spaces only, not tabs. A headline of spaces alone counts whole, and an empty one gives 0.
std::size_t TrailingBlanksOf(std::string_view headline) {
  std::size_t last = headline.find_last_not_of(' ');
  return last == std::string_view::npos ? headline.size() : headline.size() - last - 1;
}

bool LooksLikeDateLine(std::string_view line) {
  // On a line of spaces the search gives npos, and adding 1 wraps it to 0, so that the line
  // becomes empty and fails the length test.
  line = line.substr(0, line.find_last_not_of(' ') + 1);
  auto digits = [&line](std::size_t at, std::size_t count) {
    for (std::size_t index = at; index < at + count; ++index) {
      if (!IsDigit(line[index])) return false;
    }
    return true;
  };
  auto separator = [&line](std::size_t at) {
    return line[at] == '-' || line[at] == '/' || line[at] == '.';
  };
  // "07-03", "07-03-27" or "07-03-2027", with one separator throughout.
  if (line.size() != 5 && line.size() != 8 && line.size() != 10) return false;
  // The length test must come first: neither helper checks its index, and five bytes are what
  // these positions need.
  if (!digits(0, 2) || !separator(2) || !digits(3, 2) || !MonthNameOf(line)) return false;
  // The day comes first and is held to 1 to 31 whatever the month, so the length of the month is
  // not checked here.
  int day = (line[0] - '0') * 10 + (line[1] - '0');
  if (day < 1 || day > 31) return false;
  // Two or four year digits remain after the second separator, which must equal the first:
  // "07-03/27" is refused.
  return line.size() == 5 || (line[5] == line[2] && digits(6, line.size() - 6));
}

bool LooksLikeMistypedEndMark(std::string_view line) {
  if (IsEndMark(line)) return false;
  std::string_view trimmed = WithoutLeadingBlanks(line);
  // A right end mark that is merely indented counts as mistyped, whatever follows it on the line.
  if (IsEndMark(trimmed)) return true;
  std::size_t end = std::min(trimmed.find_first_not_of("/\\*"), trimmed.size());
  std::string_view mark = trimmed.substr(0, end);
  std::size_t stars = static_cast<std::size_t>(std::count(mark.begin(), mark.end(), '*'));
  bool ends_there = end == trimmed.size() || trimmed[end] == ' ' || trimmed[end] == '\t';
  return ends_there && mark.size() >= 3 && mark.size() <= 8 && stars >= 2 && stars < mark.size();
}

std::vector<LineFinding> ItemSlips(const NewsItem& item, const ItemHeading& heading,
                                   std::span<const BulletinStyle* const> styles) {
  std::vector<LineFinding> findings;
  std::size_t empty = EmptyLinesBeforeDateLine(item);
  if (empty > 0) findings.push_back(EmptyLinesFinding(item, empty));
  if (std::optional<LineFinding> blanks = TrailingBlanksFinding(item, heading, styles)) {
    findings.push_back(*blanks);
  }
  // A date line right after a mistyped end mark is what that slip leads to, so it is not reported
  // again as a missing end mark. The flag covers just the next line.
  bool after_mistyped_end_mark = false;
  // The date line and the headline are skipped: a date or a mark there is not text.
  for (std::size_t line = kHeadingLines; line < item.Lines.Count(); ++line) {
    std::string_view text = item.Lines[line];
    if (LooksLikeMistypedEndMark(text)) {
      findings.push_back(MistypedEndMarkFinding(line, text));
      after_mistyped_end_mark = true;
      continue;
    }
    // The date line that empty lines push into the text is theirs to explain.
    if (!after_mistyped_end_mark && line != empty && StartsAnotherItem(item, line)) {
      findings.push_back(MissingEndMarkFinding(line));
    }
    after_mistyped_end_mark = false;
  }
  return findings;
}

// Takes the caller's word that the line ends in a CR alone; nothing here looks for it. Gives none
// for the item's last line, which has no next line to run into, and for a line that ends the item.
std::optional<LineFinding> LoneCrFinding(const NewsItem& item, std::size_t line) {
  if (line + 1 >= item.Lines.Count()) return std::nullopt;
  std::string_view text = item.Lines[line];
  if (EndsItem(line, text)) return std::nullopt;
  std::string rest = Quoted(item.Lines[line + 1]);
  std::string effect =
      line == 0 ? "tiding ends the date line here, so that " + rest +
                      " becomes the headline, and the headline the first text line"
      : line == 1
          ? "tiding ends the headline here, so that the box shows " + Quoted(text) +
                " alone, and " + rest + " becomes the first text line"
          : "tiding ends the text line here, and " + rest + " starts a row of its own on the board";
  return LineFinding{Severity::kWarning, FindingCode::kLoneCr, line, text.size(),
                     "a CR alone, where the file's lines end in CR LF: an editor may show this "
                     "line and the next as one, but " +
                         effect + "; remove the CR, or end the line with CR LF"};
}

}  // namespace tiding::check
