// Slips in the structure of news files that tiding takes in its stride and the bulletin shows
// garbled: each at its line and column, with what callers see; and the box's columns that the
// trailing-blanks finding states, against the bulletin tiding writes as tiding-show draws it.
#include "check/structure_findings.h"

#include <gtest/gtest.h>

#include <regex>

#include "run/run_driver.h"
#include "show/bulletin_parser.h"
#include "support/memory_host.h"
#include "support/piece_frame.h"
#include "support/source_tree.h"
#include "support/styles.h"

namespace tiding {
namespace {

using testing::PieceFindings;

const std::string kItem = "07-03-2027\r\nA headline\r\nSome text\r\n/***/\r\n";

// Two items whose first ends in the line given in place of its end-mark line.
std::string EndedBy(const std::string& end_line) {
  return "07-03\r\nFirst\r\ntext\r\n" + end_line + "\r\n08-03\r\nSecond\r\nmore\r\n/***/\r\n";
}

std::string WithHeadline(const std::string& date_line, const std::string& headline) {
  return date_line + "\r\n" + headline + "\r\ntext\r\n/***/\r\n";
}

// One news file and the single finding it must bring. With an empty `Code` the test returns before
// it reads `Line`, `Column` or `Message`.
struct SlipCase {
  const char* Name;
  std::string News;
  std::string Code;  // of the one finding; empty for none
  std::uint64_t Line;
  std::uint64_t Column;
  std::string Message;  // the message, or a part of it
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// `SlipCase`. A failing case then prints its name instead of the struct's bytes.
void PrintTo(const SlipCase& slip_case, std::ostream* out) { *out << slip_case.Name; }

// The headline cases pin down the arithmetic. Under "01-09" the cut keeps 52 columns: 52 letters
// and 2 blanks lose both blanks, while 50 letters and 3 blanks keep 2, so the side moves by 2.
// Leading blanks count too: 1 before and 2 after "Board news" move it by 3, with the finding at
// column 12. A bulletin is named only where the line reaches 80 columns: 1 blank makes 80 in
// Wildcat! alone, 5 make 84 there and 83 in ANSI.
const SlipCase kSlipCases[] = {
    {"ABlankBeforeTheEndMark", EndedBy(" /***/"), "mistyped-end-mark", 4, 2,
     "this line looks like an end-mark line typed wrongly, \"/***/\": an end-mark line begins "
     "with \"/***/\" in its first column, so that tiding takes this one for text and does not end "
     "the item here, and the next item's date line and headline show as text of this one; if an "
     "end mark is meant, write \"/***/\" at the line's start"},
    {"TwoStars", EndedBy("/**/"), "mistyped-end-mark", 4, 1, "typed wrongly, \"/**/\""},
    {"FourStars", EndedBy("/****/ end"), "mistyped-end-mark", 4, 1, "typed wrongly, \"/****/\""},
    {"Backslashes", EndedBy(R"(\***\)"), "mistyped-end-mark", 4, 1, R"(typed wrongly, "\***\")"},
    {"NoClosingSlash", EndedBy("/***"), "mistyped-end-mark", 4, 1, "typed wrongly, \"/***\""},
    {"AMissingEndMark", "07-03\r\nFirst\r\ntext\r\n08-03-2027\r\nSecond\r\nmore\r\n/***/\r\n",
     "missing-end-mark", 4, 1,
     "this text line looks like a date line, and the next like a headline: perhaps the end-mark "
     "line \"/***/\" of the item before them is missing, and then tiding shows them, and their "
     "text, as text of the item above, with no box of their own; if so, put \"/***/\" on a line "
     "before this one"},
    {"AnEmptyLineBetweenItems", kItem + "\r\n08-03\r\nSecond\r\nmore\r\n/***/\r\n",
     "empty-line-before-item", 5, 1,
     "an empty line before this item: tiding takes it for the item's date line, so that the date "
     "line below it, \"08-03\", becomes the headline, and the headline the first text line; remove "
     "it"},
    {"BlanksBetweenItems", kItem + "   \r\n08/03/2027\r\nSecond\r\n/***/\r\n",
     "empty-line-before-item", 5, 1, "the date line below it, \"08/03/2027\", becomes"},
    {"TwoEmptyLinesBetweenItems", kItem + "\r\n\r\n08-03\r\nSecond\r\nmore\r\n/***/\r\n",
     "empty-line-before-item", 5, 1,
     "2 empty lines before this item: tiding takes the first for the item's date line and the "
     "second for its headline, so that the date line below them, \"08-03\", shows as text; remove "
     "them"},
    {"OneTrailingBlank", WithHeadline("07-03", "Board news "), "trailing-blanks", 2, 11,
     "the headline ends in 1 blank: the right side of the box's middle line stands 1 column right "
     "of its corners, and that line is 80 columns wide in the Wildcat! bulletin, so that it wraps "
     "on the callers' 80-column screens; tiding-check --fix removes it"},
    {"FiveTrailingBlanks", WithHeadline("07-03", "Board news     "), "trailing-blanks", 2, 11,
     "the headline ends in 5 blanks: the right side of the box's middle line stands 5 columns "
     "right of its corners, and that line is 84 columns wide in the Wildcat! bulletin and 83 "
     "columns wide in the ANSI bulletin, so that it wraps on the callers' 80-column screens; "
     "tiding-check --fix removes them"},
    {"TrailingBlanksAfterLeadingOnes", WithHeadline("07-03", " Board news  "), "trailing-blanks", 2,
     12, "ends in 2 blanks: the right side of the box's middle line stands 3 columns right"},
    {"TrailingBlanksThatTheCutDrops", WithHeadline("01-09", std::string(52, 'h') + "  "),
     "trailing-blanks", 2, 53,
     "the headline ends in 2 blanks, which the cut to fit the box drops, so that they show "
     "nowhere now; tiding-check --fix removes them"},
    {"TrailingBlanksThatTheCutKeepsInPart", WithHeadline("01-09", std::string(50, 'h') + "   "),
     "trailing-blanks", 2, 51,
     "3 blanks, of which the cut to fit the box keeps 2: the right side of the box's middle line "
     "stands 2 columns right"},
    {"ALoneCrInAHeadline", "07-03\r\nBoard\rnews\r\ntext\r\n/***/\r\n", "lone-cr", 2, 6,
     "a CR alone, where the file's lines end in CR LF: an editor may show this line and the next "
     "as one, but tiding ends the headline here, so that the box shows \"Board\" alone, and "
     "\"news\" becomes the first text line; remove the CR, or end the line with CR LF"},
    {"ALoneCrInADateLine", "07-03\r2027\r\nHead\r\ntext\r\n/***/\r\n", "lone-cr", 1, 6,
     "tiding ends the date line here, so that \"2027\" becomes the headline"},
    // What `sed 's/$/\r/'` makes of a file whose lines end in CR LF.
    {"CrCrLf", "07-03\r\r\nHead\r\ntext\r\n/***/\r\n", "lone-cr", 1, 6,
     "so that \"\" becomes the headline"},
    {"NoneInAnOrdinaryItem", kItem, "", 0, 0, ""},
    {"ADateInTheText", "07-03\r\nSchedule\r\nDown on\r\n08-03-2027\r\n\r\n/***/\r\n", "", 0, 0, ""},
    {"ADateBeforeTheEndMark", "07-03\r\nSchedule\r\n08-03-2027\r\n/***/\r\n", "", 0, 0, ""},
    {"StarsInTheText", "07-03\r\nSale\r\n*** SALE *** /* not */\r\n/***/ end\r\n", "", 0, 0, ""},
    {"AnEndMarkEndedByACrAlone", "07-03\r\nHead\r\ntext\r\n/***/\r08-03\r\nNext\r\n/***/\r\n", "",
     0, 0, ""},
    // Twelve blanks leave no room for the box: tiding stops, and the frame's error says so.
    {"NoRoomForTheBox", WithHeadline("01-09", std::string(60, 'h') + std::string(12, ' ')), "", 0,
     0, ""},
};

// The leading `::` is needed: inside `tiding`, a plain `testing` means the project's own test
// helpers, not googletest.
class Slips : public ::testing::TestWithParam<SlipCase> {};

TEST_P(Slips, AtTheirPlace) {
  const SlipCase& slip_case = GetParam();
  std::vector<testing::PlacedFinding> findings = PieceFindings(slip_case.News);
  // Comparing the shown text with an empty string, instead of counting, makes a failure print the
  // findings that should not be there.
  if (slip_case.Code.empty()) {
    EXPECT_EQ(testing::Shown(findings), "");
    return;
  }
  // An assertion that stops the test, since the lines below index `findings[0]`. It also demands
  // that one slip is not reported twice under different codes.
  ASSERT_EQ(findings.size(), 1U) << testing::Shown(findings);
  EXPECT_EQ(findings[0].Code, slip_case.Code);
  EXPECT_EQ(findings[0].Line, slip_case.Line);
  EXPECT_EQ(findings[0].Column, slip_case.Column);
  // A part of the message is enough, so a case can state just the words that set it apart from the
  // others of its kind.
  EXPECT_NE(findings[0].Message.find(slip_case.Message), std::string::npos) << findings[0].Message;
}

// The case's name becomes the end of the test's name, as in `Check/Slips.AtTheirPlace/TwoStars`,
// so names must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Check, Slips, ::testing::ValuesIn(kSlipCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Reads the example from the source tree, so an edit there that brings in a slip fails here.
TEST(Slips, NoneInTheExample) {
  std::string example = testing::ReadFile(testing::SourceFile("examples/TIDING.TXT"));
  EXPECT_EQ(testing::Shown(PieceFindings(example)), "");
}

TEST(Slips, DateLinesThatLookLikeOnes) {
  // Day before month, two digits each, with "-", "/" or "." between; a year of two or four digits
  // and trailing blanks are optional.
  for (const char* line : {"07-03", "07/03/2027", "31.12.27", "01-12-2027  "}) {
    EXPECT_TRUE(check::LooksLikeDateLine(line)) << line;
  }
  // Refused in turn: nothing at all, a day in words, month 13, day 0, day 32, text after the date,
  // a day of one digit, two different separators, and a year of three digits.
  for (const char* line : {"", "20th", "07-13", "00-03", "32-03", "07-03-2027 meeting", "7-03",
                           "07-03/2027", "07-03-202"}) {
    EXPECT_FALSE(check::LooksLikeDateLine(line)) << line;
  }
}

// Where the box of the news file's first item stands in the bulletin tiding writes, as
// tiding-show's screen has it.
struct DrawnBox {
  // Counted from 1, like the other columns here.
  int Corners;      // the column of the right corners
  int MiddleSide;   // the column of the middle line's right side
  bool Wraps;       // whether the middle line takes more than a row
  int MiddleWidth;  // its columns
};

// Runs tiding on the news in memory, feeds the bulletin of the given style through the parser to a
// screen, and measures the box in the rows that come out. As it returns a value, it cannot use
// googletest's `ASSERT_` macros; failures are recorded and the measuring goes on.
DrawnBox DrawBox(const std::string& news, const testing::Style& style) {
  testing::MemoryHost host(2, 1);
  host.Files["TIDING.TXT"] = news;
  host.CommandLine = style.Arguments;
  EXPECT_EQ(RunTiding(host), 0);
  // The rows of the bulletin's first page.
  struct FirstPage final : show::RowSink, show::RefusalSink {
    // Rows that come after the first `Clear` belong to later pages and are dropped.
    void Row(const show::ScreenRow& row) override {
      if (Pages == 0) Rows.push_back(row);
    }
    void Clear() override { ++Pages; }
    // Refused sequences are passed over: the test measures the box alone.
    void Refused(const show::RefusedSequence& /*sequence*/) override {}
    std::vector<show::ScreenRow> Rows;
    int Pages = 0;
  } page;
  show::BulletinScreen screen(page);
  show::BulletinParser parser(
      style.Bulletin == "newsltr.bbs" ? BulletinKind::kWildcat : BulletinKind::kAnsi, screen, page);
  // Rows reach `page` through calls of `Row`, so the searches below must wait until the whole
  // bulletin is fed and finished.
  parser.Feed(host.Files[style.Bulletin]);
  parser.Finish();
  const std::vector<show::ScreenRow>& rows = page.Rows;
  // Gives the first match from the top, left to right: the row as an index from 0, the column
  // counted from 1.
  auto find = [&](char glyph) -> std::pair<int, int> {
    for (std::size_t row = 0; row < rows.size(); ++row) {
      for (std::size_t column = 0; column < rows[row].size(); ++column) {
        if (rows[row][column].Character == glyph) {
          return {static_cast<int>(row), static_cast<int>(column) + 1};
        }
      }
    }
    ADD_FAILURE() << "no " << glyph;
    return {0, 0};
  };
  // The column, from 1, of the row's last character that is not a blank, or 0 for a blank row.
  auto last_written = [&](int row) {
    int last = 0;
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      if (rows[row][column].Character != ' ') last = static_cast<int>(column) + 1;
    }
    return last;
  };
  auto [top, corners] = find('\xB7');
  auto [middle, side] = find('\xC7');
  auto [bottom, bottom_corner] = find('\xBD');
  // Lets the one `Corners` value stand for the top and the bottom corner.
  EXPECT_EQ(bottom_corner, corners);
  // The bottom corner is normally on the row just below the middle line's side; a larger distance
  // means the middle line ran on into another row.
  bool wraps = bottom - middle > 1;
  // A wrapped line is a full row plus what stands on the next: 4 columns there make 84. A line of
  // exactly 80 columns wraps too and leaves the next row blank, so 80 + 0 is still right. This
  // counts on the side glyph standing in the line's first row.
  int width = wraps ? kScreenColumns + last_written(middle + 1) : last_written(middle);
  return {corners, side, wraps, width};
}

// Holds the finding's words against the box as drawn, so a change to the layout or to the message
// alone fails here.
TEST(Slips, TrailingBlanksDoToTheBoxWhatTheFindingSays) {
  // The `!` in the class is needed to match "Wildcat!". One message may hold a clause for each
  // bulletin.
  const std::regex wrap_clause("(\\d+) columns wide in the ([A-Za-z!]+) bulletin");
  // Days of two bytes, one byte and none.
  for (std::string date_line : {"07-03", "01-09", "7", ""}) {
    for (std::size_t blanks = 1; blanks <= 6; ++blanks) {
      std::string news = WithHeadline(date_line, "Board news" + std::string(blanks, ' '));
      std::vector<testing::PlacedFinding> findings = PieceFindings(news);
      ASSERT_EQ(findings.size(), 1U) << testing::Shown(findings);
      const std::string& message = findings[0].Message;
      // One message speaks for the bulletins of all styles, so it is compared with each drawing in
      // turn.
      for (const testing::Style& style : testing::kStyles) {
        SCOPED_TRACE(date_line + ", " + std::to_string(blanks) + " blanks, " + style.Name);
        DrawnBox box = DrawBox(news, style);
        // A day of two bytes puts the side where the blanks say; a shorter one, further left.
        int off = box.MiddleSide - box.Corners;
        // For example, 3 blanks after "07-03" give 3; 1 blank after "7" gives 1 - 1 = 0, a box
        // that looks whole; 1 blank after an empty date line gives -1, a side left of the corners.
        EXPECT_EQ(off, static_cast<int>(blanks) -
                           (2 - static_cast<int>(std::min<std::size_t>(date_line.size(), 2))));
        std::string side =
            std::to_string(off) + (off == 1 ? " column " : " columns ") + "right of its corners";
        EXPECT_EQ(message.find(side) != std::string::npos, off > 0) << message;
        // Where the side is not right of the corners, the check above would miss a message that
        // names some other number, so the phrase itself must be absent.
        EXPECT_EQ(message.find("right of its corners") != std::string::npos, off > 0) << message;
        std::string title = style.Bulletin == "newsltr.bbs" ? "Wildcat!" : "ANSI";
        std::optional<int> said_width;
        for (auto clause = std::sregex_iterator(message.begin(), message.end(), wrap_clause);
             clause != std::sregex_iterator(); ++clause) {
          // Takes the width stated for this style's bulletin; it stays empty if the message names
          // only the other.
          if ((*clause)[2] == title) said_width = std::stoi((*clause)[1]);
        }
        // A width must be stated exactly when the drawn line wraps.
        EXPECT_EQ(said_width.has_value(), box.Wraps) << message;
        // With no width stated, the drawn width is compared with itself and passes, so this tests
        // stated widths alone.
        EXPECT_EQ(said_width.value_or(box.MiddleWidth), box.MiddleWidth) << message;
      }
    }
  }
  // Without blanks, the box is whole in both styles.
  for (const testing::Style& style : testing::kStyles) {
    // The baseline for the offsets above: with a day of two bytes and no blanks, the side stands
    // in the corners' column.
    DrawnBox box = DrawBox(WithHeadline("07-03", "Board news"), style);
    EXPECT_EQ(box.MiddleSide, box.Corners);
    EXPECT_FALSE(box.Wraps);
  }
}

}  // namespace
}  // namespace tiding
