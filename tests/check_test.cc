// tiding-check in one process over files held in memory: one small news file per finding, with
// its exact line, column, code and text; the command line; the JSON form.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/visible_text.h"
#include "check/byte_warnings.h"
#include "check/check_program.h"
#include "support/fault_injecting_host.h"
#include "support/json_value.h"
#include "support/lines.h"
#include "support/memory_host.h"
#include "support/output_controls.h"

namespace tiding {
namespace {

// What one run leaves behind, held by value so that a test can look at it after the host is gone.
struct CheckRun {
  // 0 when no error is found, even if there are warnings; 1 when the news holds at least one
  // error; 2 when the command line is wrong or the file cannot be read to its end.
  int ExitCode;
  // Split at each LF with the LF left off, so the expected texts below carry no line end.
  std::vector<std::string> Lines;  // of standard output
  std::string Errors;              // standard error
};

// Each call builds a new host with TIDING.TXT as its one file, so nothing passes from one run to
// the next. Calls whose arguments name no file rely on the checker reading TIDING.TXT by itself; a
// call that names another file, such as MISSING.TXT, meets a host without it.
CheckRun RunCheck(const std::string& news, const std::vector<std::string>& arguments = {}) {
  testing::MemoryHost host;
  host.Files["TIDING.TXT"] = news;
  host.CommandLine = arguments;
  int exit_code = check::RunCheck(host);
  std::vector<std::string> lines;
  // This is a view into the host's own string, good only while the host lives. The lines are
  // copied out of it, because they are returned after the host is destroyed.
  std::string_view output = host.StandardOutput;
  while (!output.empty()) {
    // Output of "a\n\nb" gives "a", an empty line and "b". In the last round no LF is found, and
    // substr with npos as its length takes all that is left. An LF at the very end adds no empty
    // line, so "a\n" gives one line.
    std::size_t end = output.find('\n');
    lines.emplace_back(output.substr(0, end));
    // Without the case for npos, npos + 1 would wrap round to 0, nothing would be removed and the
    // loop would not end.
    output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
  }
  return {exit_code, lines, host.StandardError};
}

const std::string kItem = "07-03-2027\r\nA headline\r\nSome text\r\n/***/\r\n";

// One news file that must give exactly one finding. An error is expected with exit status 1, a
// warning with 0.
struct FindingCase {
  const char* Name;
  // Sizes are picked to sit just past a limit. A text line of 32,764 bytes is within the 32,766
  // the reader takes, but a 4-byte colour code makes it 32,768, one more than a bulletin line
  // holds. A headline of 49 + 4 characters loses its last four, so the finding points at column
  // 50.
  std::string News;
  // Turns off warnings that the same news would also raise, since a second finding would break the
  // count. The headline of 60 letters and 12 blanks, for one, is also too long for the box, so its
  // case ignores cut-headline.
  std::vector<std::string> Arguments;
  std::string Finding;  // the one finding's line
  int ExitCode;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in a
// failure message, instead of a dump of the object's bytes.
void PrintTo(const FindingCase& finding_case, std::ostream* out) { *out << finding_case.Name; }

// Columns are worked out from the news. In AWideLineWithBlanks the second row has 70 letters, a
// blank in column 71, eight digits in 72 to 79, a blank in 80 and ten more characters, 90 in all;
// breaking at column 80 leaves 79 before it. In ACutHeadlineThatEndsInBlanks the three blanks move
// the cut from column 50 to 53, so four characters, "L" and the blanks, are lost. The table is
// built from kItem, which must stay defined above it, because objects in one source file are
// initialised in order.
const FindingCase kFindingCases[] = {
    {"EndsInsideAnItem",
     kItem + "01-04\r\nSecond\r\nno end mark\r\n",
     {},
     "TIDING.TXT:5:1: error: Input past end of file: the file ends inside the item whose date "
     "line is line 5 and headline line 6: its end-mark line \"/***/\" is missing "
     "[input-past-end] (tiding: Input past end of file at 2000:0040)",
     1},
    // The date line of the second item, line 47, runs from the first block into the second.
    {"AnItemWhoseDateLineRunsAcrossBlocks",
     "07-03-2027\r\nA headline\r\n" +
         [] {
           std::string body;
           for (int line = 0; line < 43; ++line) body += "Some text\r\n";
           return body;
         }() +
         "/***/\r\n01-04-2027\r\nSecond\r\nno end mark\r\n",
     {},
     "TIDING.TXT:47:1: error: Input past end of file: the file ends inside the item whose date "
     "line is line 47 and headline line 48: its end-mark line \"/***/\" is missing "
     "[input-past-end] (tiding: Input past end of file at 2000:0040)",
     1},
    {"EndsAfterADateLine",
     kItem + "01-04\r\n",
     {},
     "TIDING.TXT:5:1: error: Input past end of file: the file ends after the date line of an "
     "item (line 5), before its headline and its end-mark line \"/***/\" [input-past-end] (tiding: "
     "Input past end of file at 2000:0040)",
     1},
    {"OneEmptyLineAfterTheLastItem",
     kItem + "\r\n",
     {},
     "TIDING.TXT:5:1: error: Input past end of file: what follows the last end-mark line (one "
     "empty line) is taken for the start of another item, which the file does not hold; remove "
     "it [after-last-item] (tiding: Input past end of file at 2000:0040)",
     1},
    {"BlanksAfterTheLastItem",
     kItem + "   ",
     {},
     "TIDING.TXT:5:1: error: Input past end of file: what follows the last end-mark line "
     "(blanks) is taken for the start of another item, which the file does not hold; remove it "
     "[after-last-item] (tiding: Input past end of file at 2000:0040)",
     1},
    {"OnlyEmptyLines",
     "\r\n\r\n\r\n",
     {},
     "TIDING.TXT:1:1: error: Input past end of file: the file holds no item, only 3 empty "
     "lines, which is taken for the start of one; remove it [after-last-item] (tiding: Input past "
     "end of file at 2000:0040)",
     1},
    {"ALineTooLong",
     kItem + "01-04\r\nSecond\r\n" + std::string(40000, 'x') + "\r\n/***/\r\n",
     {},
     "TIDING.TXT:7:1: error: Illegal function call: this line is 40,000 bytes long; a line of "
     "the news file holds at most 32,766 [line-too-long] (tiding: Illegal function call at "
     "2000:0050)",
     1},
    {"MoreThan999TextLines",
     kItem + "01-04\r\nSecond\r\n" +
         [] {
           std::string lines;
           for (int line = 0; line < 1000; ++line) lines += "text\r\n";
           return lines;
         }() +
         "/***/\r\n",
     {"--ignore", "lf-line-ends"},
     "TIDING.TXT:1006:1: error: Subscript out of range: this is the 1,000th text line of the item "
     "whose date line is line 5, which holds at most 999; split the item before this line "
     "[too-many-lines] (tiding: "
     "Subscript out of range at 2000:0060)",
     1},
    {"TrailingBlanksLeaveNoRoom",
     "01-09\r\n" + std::string(60, 'h') + std::string(12, ' ') + "\r\n/***/\r\n",
     {"--ignore", "cut-headline"},
     "TIDING.TXT:2:1: error: Illegal function call: the headline ends in 12 blanks, which leave "
     "no room for the box; remove them [no-room-for-box] (tiding: Illegal function call at "
     "3000:0010)",
     1},
    {"ABoxTooWide",
     "01-09\r\n" + std::string(32752, 'h') + "\r\n/***/\r\n",
     {"--ignore=cut-headline"},
     "TIDING.TXT:2:1: error: Illegal function call: the headline of 32,752 bytes makes a box "
     "line longer than 32,767 bytes; shorten it [box-too-wide] (tiding: Illegal function call at "
     "3000:0010)",
     1},
    {"ABulletinLineTooLongInOneStyle",
     "01-01\r\nH\r\n" + std::string(32764, 'b') + "\r\n/***/\r\n",
     {"--ignore", "wide-line"},
     "TIDING.TXT:3:1: error: Illegal function call: this text line of 32,764 bytes, with the "
     "4-byte colour code in front of it, makes a bulletin line of 32,768 bytes; a bulletin line "
     "holds at most 32,767 (Wildcat! bulletin) [bulletin-line-too-long] (tiding: Illegal function "
     "call at 4000:0050)",
     1},
    {"LinesEndingInLfAlone",
     "01-03\r\nHeadline\r\nline one\nline two\r\n/***/\r\n",
     {},
     "TIDING.TXT:3:9: warning: this line ends in LF alone, which Tiding keeps as text: to "
     "Tiding it runs on into the next, though this checker counts them as an editor does; "
     "tiding-check --fix makes it CR LF [lf-line-ends]",
     0},
    {"Utf8Text",
     "01-03\r\nCaf\xC3\xA9 reopens\r\n/***/\r\n",
     {},
     "TIDING.TXT:2:4: warning: UTF-8 text: \"é\" shows on the board as \"├⌐\"; tiding-check "
     "--fix writes it in code page 437 [utf-8]",
     0},
    {"ATab",
     "01-03\r\nHeadline\r\nA\ttab\r\n/***/\r\n",
     {},
     "TIDING.TXT:3:2: warning: a tab, which every terminal shows differently; tiding-check --fix "
     "writes blanks for it up to the next multiple of 8 columns [tab]",
     0},
    {"AWideLine",
     "01-03\r\nHeadline\r\n" + std::string(80, 'w') + "\r\n/***/\r\n",
     {},
     "TIDING.TXT:3:80: warning: this text line is 80 columns wide, wider than the 79 that the "
     "callers' 80-column screens show in one row; break it into two lines before column 80 "
     "[wide-line]",
     0},
    // The last blank that leaves 79 columns before it, in the row that an LF alone begins.
    {"AWideLineWithBlanks",
     "01-03\r\nHeadline\r\nfirst row\n" + std::string(70, 'w') + " 72345678 0" +
         std::string(9, 'w') + "\r\n/***/\r\n",
     {"--ignore", "lf-line-ends"},
     "TIDING.TXT:4:80: warning: this text line is 90 columns wide, wider than the 79 that the "
     "callers' 80-column screens show in one row; break it into two lines at the blank in "
     "column 80 [wide-line]",
     0},
    {"ACutHeadline",
     "01-09\r\n" + std::string(49, 'h') + "TAIL" + "\r\n/***/\r\n",
     {},
     "TIDING.TXT:2:50: warning: the headline is cut to fit the box; callers will not see "
     "\"TAIL\"; shorten it to at most 49 characters [cut-headline]",
     0},
    // The cut keeps more of a headline that ends in blanks, but the box no more.
    {"ACutHeadlineThatEndsInBlanks",
     "01-09\r\n" + std::string(49, 'h') + "TAIL   " + "\r\n/***/\r\n",
     {"--ignore", "trailing-blanks"},
     "TIDING.TXT:2:53: warning: the headline is cut to fit the box; callers will not see "
     "\"L   \"; shorten it to at most 49 characters [cut-headline]",
     0},
    {"AnUnknownMonth",
     kItem + "01-13-2027\r\nH\r\n/***/\r\n",
     {},
     "TIDING.TXT:5:4: warning: bytes 4 and 5 of the date line, \"13\", name no month from 01 to "
     "12; the item shows the month of the item before, March"
     "; write the month as two digits after the day, as in \"07-03-2027\" for 7 March "
     "[unknown-month]",
     0},
    {"NoMonthYet",
     "01\r\nH\r\n/***/\r\n",
     {},
     "TIDING.TXT:1:3: warning: bytes 4 and 5 of the date line, \"\", name no month from 01 to "
     "12; the item shows no month"
     "; write the month as two digits after the day, as in \"07-03-2027\" for 7 March "
     "[unknown-month]",
     0},
    {"ANulByte",
     std::string("01-03\r\nHead\0line\r\n/***/\r\n", 24),
     {},
     "TIDING.TXT:2:5: warning: a NUL byte, which Tiding drops [nul-byte]",
     0},
    {"BytesAfterAnEndOfFileByte",
     kItem + "\x1a" + kItem,
     {},
     "TIDING.TXT:5:1: warning: this Ctrl-Z byte (1Ah) ends the file for Tiding; the 42 bytes "
     "after it are never read [end-of-file-byte]",
     0},
    {"AnEmptyFile",
     "",
     {},
     "TIDING.TXT:1:1: warning: the file is empty; the bulletin will hold no news [empty-file]",
     0},
};

class Findings : public ::testing::TestWithParam<FindingCase> {};

TEST_P(Findings, ComeOneALineAtTheirPlace) {
  const FindingCase& finding_case = GetParam();
  CheckRun run = RunCheck(finding_case.News, finding_case.Arguments);
  // One line for the finding and one for the summary. This has to be an ASSERT, since the next
  // check indexes the list and must not run when it is empty.
  ASSERT_EQ(run.Lines.size(), 2U) << ::testing::PrintToString(run.Lines);
  EXPECT_EQ(run.Lines[0], finding_case.Finding);
  EXPECT_EQ(run.ExitCode, finding_case.ExitCode);
}

// Names become part of the test names, so within the table they must differ from one another and
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Check, Findings, ::testing::ValuesIn(kFindingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The other half of the table above: news with nothing wrong must give no finding line at all,
// only the summary, with exit status 0.
TEST(Check, ACleanFileHasASummaryAlone) {
  CheckRun run = RunCheck(kItem);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Lines, std::vector<std::string>{
                           "TIDING.TXT: no errors, no warnings; tiding writes both bulletins"});
}

// Joins count copies of the line, each ended with CR LF; a count of 0 gives an empty string. The
// caller passes the line without its line end.
std::string Lines(std::size_t count, const std::string& line) {
  std::string lines;
  for (std::size_t index = 0; index < count; ++index) lines += line + "\r\n";
  return lines;
}

const std::string kTooLong =
    "TIDING.TXT:7:1: error: Illegal function call: this line is 40,000 bytes long; a line of the "
    "news file holds at most 32,766 [line-too-long] (tiding: Illegal function call at 2000:0050)";

// After each stop the reading goes on where tiding would go on once the stop is mended: past the
// line too long, in the same item; past the end-mark line of an item with too many lines. An item
// that the reader stops in carries no month over: the writers never get it.
TEST(Check, FindsEveryStopInOnePassInTheOrderTidingMeetsThem) {
  std::string news = kItem + "01-04\r\nSecond\r\n" + std::string(40000, 'x') + "\r\nmore\r\n" +
                     "/***/\r\n01-05\r\nThird\r\n" + Lines(1001, "text") + "/***/\r\n" +
                     "01-13\r\nFourth\r\ntext\r\n/***/\r\n\r\n";
  CheckRun run = RunCheck(news);
  EXPECT_EQ(run.ExitCode, 1);
  // The whole list is compared, so a missing, extra or misplaced line fails the test. The extra
  // parentheses round the vector keep the macro from taking the commas inside the braces as ends
  // of its arguments.
  EXPECT_EQ(
      run.Lines,
      (std::vector<std::string>{
          kTooLong,
          ("TIDING.TXT:1011:1: error: Subscript out of range: this is the 1,000th text line of the "
           "item "
           "whose date line is line 10, which holds at most 999; split the item before this line "
           "[too-many-lines] (tiding: Subscript out of range at 2000:0060)"),
          ("TIDING.TXT:1014:4: warning: bytes 4 and 5 of the date line, \"13\", name no month "
           "from 01 to 12; the item shows the month of the item before, March"
           "; write the month as two digits after the day, as in \"07-03-2027\" for 7 March "
           "[unknown-month]"),
          ("TIDING.TXT:1018:1: error: Input past end of file: what follows the last end-mark "
           "line (one empty line) is taken for the start of another item, which the file "
           "does not hold; remove it [after-last-item] (tiding: Input past end of file at "
           "2000:0040)"),
          ("TIDING.TXT: 3 errors, 1 warning; tiding stops at the first, line 7, with "
           "\"Illegal function call\"")}));
}

// News with one or more stops, and the findings that must come out in this very order. Unlike
// FindingCase it has no exit status, since each of these cases holds an error and must end with 1.
struct StopsCase {
  const char* Name;
  std::string News;
  // The summary is left out because the test removes the last line before it compares.
  std::vector<std::string> Findings;  // every line but the summary
};

void PrintTo(const StopsCase& stops_case, std::ostream* out) { *out << stops_case.Name; }

const StopsCase kStopsCases[] = {
    {"ALineTooLongThatIsTheEndMark",
     kItem + "01-04\r\nSecond\r\n/***/" + std::string(40000, 'x') +
         "\r\n01-13\r\nThird\r\n/***/\r\n",
     {"TIDING.TXT:7:1: error: Illegal function call: this line is 40,005 bytes long; a line of "
      "the news file holds at most 32,766 [line-too-long] (tiding: Illegal function call at "
      "2000:0050)",
      "TIDING.TXT:8:4: warning: bytes 4 and 5 of the date line, \"13\", name no month from 01 to "
      "12; the item shows the month of the item before, March"
      "; write the month as two digits after the day, as in \"07-03-2027\" for 7 March "
      "[unknown-month]"}},
    {"TwoLinesTooLongInOneItem",
     kItem + "01-04\r\nSecond\r\n" + std::string(40000, 'x') + "\r\n" + std::string(33000, 'y') +
         "\r\n/***/\r\n",
     {kTooLong,
      "TIDING.TXT:8:1: error: Illegal function call: this line is 33,000 bytes long; a line of "
      "the news file holds at most 32,766 [line-too-long] (tiding: Illegal function call at "
      "2000:0050)"}},
    {"ALineTooLongInAnItemThatTheFileEndsIn",
     kItem + "01-04\r\nSecond\r\n" + std::string(40000, 'x') + "\r\nmore\r\n",
     {kTooLong,
      "TIDING.TXT:5:1: error: Input past end of file: the file ends inside the item whose date "
      "line is line 5 and headline line 6: its end-mark line \"/***/\" is missing "
      "[input-past-end] (tiding: Input past end of file at 2000:0040)"}},
    {"ALineTooLongInAnItemOfTooManyLines",
     kItem + "01-04\r\nSecond\r\n" + std::string(40000, 'x') + "\r\n" + Lines(1000, "text") +
         "/***/\r\n",
     {kTooLong,
      "TIDING.TXT:1006:1: error: Subscript out of range: this is the 1,000th text line of the item "
      "whose date line is line 5, which holds at most 999; split the item before this line "
      "[too-many-lines] "
      "(tiding: Subscript out of range at 2000:0060)"}},
    // The line beyond the most is read whole before the item is given up: here it is the
    // end-mark line, and the next item starts after it.
    {"AnItemOfAThousandTextLines",
     "01-04\r\nFirst\r\n" + Lines(1000, "text") + "/***/\r\n01-13\r\nSecond\r\n/***/\r\n",
     {"TIDING.TXT:1002:1: error: Subscript out of range: this is the 1,000th text line of the item "
      "whose date line is line 1, which holds at most 999; split the item before this line "
      "[too-many-lines] "
      "(tiding: Subscript out of range at 2000:0060)",
      "TIDING.TXT:1004:4: warning: bytes 4 and 5 of the date line, \"13\", name no month from 01 "
      "to 12; the item shows no month"
      "; write the month as two digits after the day, as in \"07-03-2027\" for 7 March "
      "[unknown-month]"}},
    {"ALineTooLongThatIsTheLineBeyondTheMost",
     "01-04\r\nFirst\r\n" + Lines(1000, "text") + std::string(40000, 'x') + "\r\n/***/\r\n",
     {"TIDING.TXT:1003:1: error: Illegal function call: this line is 40,000 bytes long; a line of "
      "the news file holds at most 32,766 [line-too-long] (tiding: Illegal function call at "
      "2000:0050)",
      "TIDING.TXT:1002:1: error: Subscript out of range: this is the 1,000th text line of the item "
      "whose date line is line 1, which holds at most 999; split the item before this line "
      "[too-many-lines] "
      "(tiding: Subscript out of range at 2000:0060)"}},
    {"TwoBulletinLinesTooLongInOneStyle",
     "01-04\r\nH\r\n" + std::string(32764, 'b') + "\r\n/***/\r\n01-13\r\nH\r\n" +
         std::string(32765, 'c') + "\r\n/***/\r\n",
     {"TIDING.TXT:3:1: error: Illegal function call: this text line of 32,764 bytes, with the "
      "4-byte colour code in front of it, makes a bulletin line of 32,768 bytes; a bulletin line "
      "holds at most 32,767 (Wildcat! bulletin) [bulletin-line-too-long] (tiding: Illegal function "
      "call at 4000:0050)",
      "TIDING.TXT:5:4: warning: bytes 4 and 5 of the date line, \"13\", name no month from 01 to "
      "12; the item shows the month of the item before, April"
      "; write the month as two digits after the day, as in \"07-03-2027\" for 7 March "
      "[unknown-month]",
      "TIDING.TXT:7:1: error: Illegal function call: this text line of 32,765 bytes, with the "
      "4-byte colour code in front of it, makes a bulletin line of 32,769 bytes; a bulletin line "
      "holds at most 32,767 (Wildcat! bulletin) [bulletin-line-too-long] (tiding: Illegal function "
      "call at 4000:0050)"}},
};

class Stops : public ::testing::TestWithParam<StopsCase> {};

TEST_P(Stops, AreFoundWhereTidingWouldMeetThemOnceTheFirstIsMended) {
  // Lines of 32,764 bytes and more would also raise the warning for lines over 79 columns, which
  // these lists do not hold.
  CheckRun run = RunCheck(GetParam().News, {"--ignore", "wide-line"});
  // Calling pop_back on an empty vector is undefined, so a run without output has to end the test
  // here.
  ASSERT_FALSE(run.Lines.empty());
  run.Lines.pop_back();
  EXPECT_EQ(run.Lines, GetParam().Findings);
  EXPECT_EQ(run.ExitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(Check, Stops, ::testing::ValuesIn(kStopsCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// 60 lines with a tab and 55 wide lines in one item, then 55 items whose headlines leave no
// room for the box, with a tab each: 50 of each kind are shown, and the summary counts them all.
std::string ManyOfAKind() {
  std::string news =
      "01-04\r\nHeadline\r\n" + Lines(60, "a\ttab") + Lines(55, std::string(80, 'w'));
  news += "/***/\r\n";
  for (int item = 0; item < 55; ++item) {
    news += "01-09\r\n" + std::string(60, 'h') + std::string(12, ' ') + "\r\nb\tc\r\n/***/\r\n";
  }
  return news;
}

TEST(Check, ShowsFiftyFindingsOfAKindAndCountsTheRest) {
  CheckRun run = RunCheck(ManyOfAKind(), {"--ignore", "cut-headline"});
  EXPECT_EQ(run.ExitCode, 1);
  // Three kinds with 50 findings each, three lines that tell how many more there are, and the
  // summary: 150 + 3 + 1 = 154.
  ASSERT_EQ(run.Lines.size(), 154U);
  // The 51 are the 50 findings shown and the line "65 more of this kind", which ends with the same
  // code.
  EXPECT_EQ(std::ranges::count_if(run.Lines,
                                  [](const std::string& line) { return line.ends_with("[tab]"); }),
            51);
  EXPECT_TRUE(run.Lines[49].starts_with("TIDING.TXT:52:2: warning: a tab")) << run.Lines[49];
  EXPECT_TRUE(run.Lines[50].starts_with("TIDING.TXT:63:80: warning: this text line is 80"))
      << run.Lines[50];
  // 50 tabs and 50 wide lines come first, so index 100 is the first error. Reaching the limit for
  // one kind must not use up the room of another.
  EXPECT_TRUE(
      run.Lines[100].starts_with("TIDING.TXT:120:1: error: Illegal function call: the "
                                 "headline ends in 12 blanks"))
      << run.Lines[100];
  // The lines for what is left out come after all findings, sorted by code. The numbers add up as
  // 55 - 50 = 5 headlines, 115 - 50 = 65 tabs and 55 - 50 = 5 wide lines. The summary counts
  // hidden findings too: 115 + 55 = 170 warnings.
  EXPECT_EQ(std::vector<std::string>(run.Lines.end() - 4, run.Lines.end()),
            (std::vector<std::string>{
                "TIDING.TXT: 5 more of this kind, not shown [no-room-for-box]",
                "TIDING.TXT: 65 more of this kind, not shown [tab]",
                "TIDING.TXT: 5 more of this kind, not shown [wide-line]",
                "TIDING.TXT: 55 errors, 170 warnings; tiding stops at the first, line 120, with "
                "\"Illegal function call\""}));

  CheckRun json = RunCheck(ManyOfAKind(), {"--ignore", "cut-headline", "--format", "json"});
  std::string document = testing::JoinCrLf(json.Lines);
  // The lambda is a projection: the count is of lines for which it returns true. Here it is 50 and
  // not 51, because JSON gives the number left out in "notShown" and not as one more entry with a
  // code.
  EXPECT_EQ(std::ranges::count(json.Lines, true,
                               [](const std::string& line) {
                                 return line.find("\"code\": \"tab\"") != std::string::npos;
                               }),
            50);
  for (const char* part : {R"("notShown": {"no-room-for-box": 5, "tab": 65, "wide-line": 5})",
                           R"("errors": 55)", R"("warnings": 170)"}) {
    EXPECT_NE(document.find(part), std::string::npos) << part;
  }
}

TEST(Check, TheSummaryNamesEachStylesStopWhenTheyDiffer) {
  CheckRun run = RunCheck("01-01\r\nH\r\n" + std::string(32764, 'b') + "\r\n/***/\r\n01-02\r\n",
                          {"--ignore", "wide-line"});
  ASSERT_EQ(run.Lines.size(), 3U);
  EXPECT_EQ(run.Lines[2],
            "TIDING.TXT: 2 errors, no warnings; tiding: the Wildcat! bulletin stops at line 3 with "
            "\"Illegal function call\", the ANSI bulletin stops at line 5 with \"Input past end of "
            "file\"");
}

// The same news is an error in one style and faultless in the other, so the exit status depends on
// --style. The two runs also cover both ways to give a value, after a blank and after "=".
TEST(Check, OneStyleAlone) {
  std::string news = "01-01\r\nH\r\n" + std::string(32764, 'b') + "\r\n/***/\r\n";
  CheckRun ansi = RunCheck(news, {"--style", "ansi", "--ignore", "wide-line"});
  EXPECT_EQ(ansi.ExitCode, 0);
  EXPECT_EQ(ansi.Lines.back(),
            "TIDING.TXT: no errors, no warnings; tiding writes the ANSI bulletin");
  CheckRun wildcat = RunCheck(news, {"--style=wildcat", "--ignore", "wide-line"});
  EXPECT_EQ(wildcat.ExitCode, 1);
  // With one style chosen the message leaves out "(Wildcat! bulletin)", which it has when both are
  // checked and only one is hit.
  EXPECT_TRUE(wildcat.Lines[0].ends_with(
      "holds at most 32,767 [bulletin-line-too-long] (tiding: Illegal function call at 4000:0050)"))
      << wildcat.Lines[0];
}

TEST(Check, FindingsComeInTheOrderOfTheFile) {
  // Three different kinds of warning, one on each of the first three lines, so a checker that gave
  // its findings out kind by kind could put them in another order.
  CheckRun run = RunCheck("01-13\r\nA\ttab\r\n" + std::string(90, 'w') + "\r\n/***/\r\n");
  ASSERT_EQ(run.Lines.size(), 4U);
  EXPECT_TRUE(run.Lines[0].starts_with("TIDING.TXT:1:4: warning:")) << run.Lines[0];
  EXPECT_TRUE(run.Lines[1].starts_with("TIDING.TXT:2:2: warning:")) << run.Lines[1];
  EXPECT_TRUE(run.Lines[2].starts_with("TIDING.TXT:3:80: warning:")) << run.Lines[2];
}

TEST(Check, BytesOfTheFileNeverReachTheTerminalAsControls) {
  // An ESC sequence that would set the terminal's title, in a headline that is cut.
  std::string headline = std::string(60, 'h') + "\x1b]0;owned\x07";
  CheckRun run = RunCheck("01-09\r\n" + headline + "\r\n/***/\r\n");
  for (const std::string& line : run.Lines) {
    // The LFs were taken out when the output was split, so a byte below 0x20 here can only be a
    // control that got through. The cast matters where char is signed: the bytes of "←" in UTF-8
    // are above 0x7F, would turn negative and would count as below 0x20.
    for (char byte : line) EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20) << line;
  }
  // The ESC and BEL bytes are shown as the characters code page 437 has for 1Bh and 07h, so the
  // reader still sees what the headline holds.
  EXPECT_NE(run.Lines[0].find("←]0;owned•"), std::string::npos) << run.Lines[0];
}

// Control bytes can come in by three ways, the news, the file's name and the options, and each
// case puts them into at least one.
struct HostileCase {
  const char* Name;
  std::string FileName;
  // When this is empty the file is not created at all, so the case tests the message for a missing
  // file.
  std::string News;
  std::vector<std::string> Arguments = {};
};

void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.Name; }

// A tab, and an empty line after the last item: a warning and an error that name the file.
const std::string kTwoFindings = "01-03\r\nHeadline\r\nA\ttab\r\n/***/\r\n\r\n";

// Some literals are cut in two, as in "\x9b" followed by "6n", because a hex escape takes in every
// hex digit after it: written together, the 6 would become part of the escape. Keep the cuts when
// changing these strings.
const HostileCase kHostileCases[] = {
    {"C1AndEscapesInTheFile", "TIDING.TXT",
     "01-\x9b\x1b[2J\r\n" + std::string(60, 'h') +
         "\x1b]0;owned\x07\x9b"
         "6n\x9d\x7f\r\n/***/\r\n"},
    {"C1BidiAndSeparatorsAsUtf8InTheFile", "TIDING.TXT",
     "01-03\r\nCaf\xC3\xA9\r\n\xC2\x9D\xC2\x9B"
     "6n\r\n\xE2\x80\xAE"
     "evil\r\n\xE2\x80\xA8x\r\n"
     "\xE2\x81\xA6y\xE2\x80\xA9\r\n/***/\r\n"},
    {"EscapeSequencesInTheName", "news\x1b]0;owned\x07\x1b[2J.txt", kTwoFindings},
    {"C1InTheName",
     "\x9b"
     "6n\xC2\x9D.txt",
     kTwoFindings},
    {"ANameThatIsNotUtf8", "M\xFCnchen\xFF.txt", kTwoFindings},
    {"BidiInTheName", testing::RightToLeftOverride() + "txt.exe\xE2\x80\xA8", kTwoFindings},
    {"AMissingFileOfAHostileName", "gone\x1b[31m\x9b.txt", ""},
    {"HostileOptions", "TIDING.TXT", kTwoFindings, {"--\x1b]0;x\x07", "--format=\x1b[5m"}},
    {"AHostileWarningCode",
     "TIDING.TXT",
     kTwoFindings,
     {"--ignore=tab," + testing::RightToLeftOverride() + "\x1b"}},
};

class HostileBytes : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileBytes, NeverReachTheTerminalAsControls) {
  const HostileCase& hostile = GetParam();
  // Each case runs in three forms: plain text, colour forced on, and JSON. All go through the same
  // checks for controls, as each form writes the name and the messages in its own way.
  for (const std::vector<std::string>& form :
       {std::vector<std::string>{}, {"--color=always"}, {"--format", "json"}}) {
    testing::MemoryHost host;
    if (!hostile.News.empty()) host.Files[hostile.FileName] = hostile.News;
    host.CommandLine = form;
    // The case's own options come after those of the form, and the file's name goes last.
    host.CommandLine.insert(host.CommandLine.end(), hostile.Arguments.begin(),
                            hostile.Arguments.end());
    host.CommandLine.push_back(hostile.FileName);
    check::RunCheck(host);
    EXPECT_EQ(testing::FirstControlIn(host.StandardOutput), "");
    EXPECT_EQ(testing::FirstControlIn(host.StandardError), "");
    // Without this, a run that wrote nothing would pass the two checks above.
    EXPECT_FALSE(host.StandardOutput.empty() && host.StandardError.empty());
    if (form.empty() && !host.StandardOutput.empty()) {
      EXPECT_TRUE(host.StandardOutput.starts_with(EscapeControls(hostile.FileName) + ":"))
          << host.StandardOutput;
    }
    // Only the JSON form has two arguments, so the size picks it out. Cases with options of their
    // own or with no file are skipped too, since they end in a message on standard error and leave
    // no document to parse.
    if (form.size() != 2 || !hostile.Arguments.empty() || hostile.News.empty()) continue;
    std::string error;
    std::optional<testing::JsonValue> json = testing::ParseJson(host.StandardOutput, &error);
    ASSERT_TRUE(json) << error << "\n" << EscapeControls(host.StandardOutput);
    // Escaping must lose nothing: a tool has to be able to open the file again by this name, even
    // when its bytes are not valid UTF-8.
    EXPECT_EQ((*json)["file"].Text, hostile.FileName) << "the name comes back byte for byte";
    for (const testing::JsonValue& finding : (*json)["findings"].Items) {
      // The messages are looked at again after parsing, because a control hidden behind a JSON
      // escape would pass the check of the raw output and come back here.
      EXPECT_EQ(testing::FirstControlIn(finding["message"].Text), "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Check, HostileBytes, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A finding's line starts with the name as a compiler's does, unquoted, its controls escaped.
TEST(Check, AHostileNameIsEscapedAndLeftUnquoted) {
  testing::MemoryHost host;
  host.Files["news\x1b]0;owned\x07.txt"] = kTwoFindings;
  host.CommandLine = {"news\x1b]0;owned\x07.txt"};
  check::RunCheck(host);
  EXPECT_TRUE(host.StandardOutput.starts_with(
      "news\\x1B]0;owned\\x07.txt:3:2: warning: a tab, which every terminal shows differently"))
      << host.StandardOutput;
  // The byte FFh is not valid UTF-8 by itself, so it is written as the lone surrogate DC00h + FFh
  // = DCFFh, which no valid text can produce and which can be turned back into the byte. The
  // override character is valid UTF-8 and gets its ordinary escape.
  host.CommandLine = {"--format=json", "\xFF" + testing::RightToLeftOverride()};
  host.Files["\xFF" + testing::RightToLeftOverride()] = kTwoFindings;
  // The host is used a second time, so the first run's text is cleared before the search below.
  host.StandardOutput.clear();
  check::RunCheck(host);
  EXPECT_NE(host.StandardOutput.find(R"("file": "\udcff\u202e")"), std::string::npos)
      << host.StandardOutput;
}

TEST(Check, TheUtf8WarningShowsControlsAsEscapes) {
  CheckRun run = RunCheck(
      "01-03\r\nCaf\xC3\xA9\r\n\xC2\x9D caf\xC3\xA9\r\n\xE2\x80\xAE caf\xC3\xA9\r\n/***/\r\n");
  ASSERT_EQ(run.Lines.size(), 4U);
  EXPECT_TRUE(
      run.Lines[1].starts_with("TIDING.TXT:3:1: warning: UTF-8 text: \"\\u009D\" shows on "
                               "the board as \"\xE2\x94\xAC\xC2\xA5\""))
      << run.Lines[1];
  EXPECT_TRUE(run.Lines[2].starts_with("TIDING.TXT:4:1: warning: UTF-8 text: \"\\u202E\""))
      << run.Lines[2];
}

TEST(Check, TheCommandLine) {
  struct Case {
    std::vector<std::string> Arguments;
    int ExitCode;
    // Only the start is compared, so cases may leave off the rest of a long text. Where a case
    // ends in "\n", it also checks that nothing more stands on that line.
    std::string Says;  // the start of standard output, or of standard error
  };
  // With several bad codes in one list the first is named, so "odd,tab,other" reports 'odd'. After
  // "--" an argument is a file's name even if it looks like an option, which is why the last case
  // fails on a file called --help.
  const Case cases[] = {
      {{"--help"}, 0, "Usage: tiding-check [OPTION]... [FILE]"},
      {{"--version"},
       0,
       "tiding-check (Tiding) 3.0.0\r\nCopyright (c) 2026 the Tiding authors; released under "
       "the MIT License."},
      {{"--style", "rip"}, 2, "tiding-check: unknown style 'rip': wildcat or ansi"},
      {{"--style"}, 2, "tiding-check: option '--style' needs a value"},
      {{"--format", "xml"}, 2, "tiding-check: unknown format 'xml': text or json"},
      {{"--ignore", "tab,nonsense"}, 2, "tiding-check: unknown warning 'nonsense'"},
      {{"--ignore", "odd,tab,other"}, 2, "tiding-check: unknown warning 'odd'\n"},
      {{"--ignore", "tab,after-last-item"},
       2,
       "tiding-check: 'after-last-item' is an error, and errors cannot be turned off\n"},
      {{"--frobnicate"}, 2, "tiding-check: unknown option '--frobnicate'"},
      {{"a", "b"}, 2, "tiding-check: only one FILE can be checked at a time"},
      {{"MISSING.TXT"}, 2, "tiding-check: cannot read MISSING.TXT: File not found"},
      {{"--", "--help"}, 2, "tiding-check: cannot read --help: File not found"},
  };
  for (const Case& c : cases) {
    CheckRun run = RunCheck(kItem, c.Arguments);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Says;
    // Output that succeeds was split into lines, so it is joined again with CR LF, and the
    // expected text for --version has CR LF for that reason. Standard error is compared as it was
    // written, with LF alone.
    std::string said = c.ExitCode == 0 ? testing::JoinCrLf(run.Lines) : run.Errors;
    EXPECT_TRUE(said.starts_with(c.Says)) << said;
  }
}

// A read that fails halfway through the file is the file's trouble, not a place where tiding
// stops: exit status 2, after the findings before it.
TEST(Check, AReadThatFailsIsTroubleNotAStop) {
  testing::MemoryHost memory;
  std::string news;
  // The file has 17 + 40 × 42 = 1,697 bytes, so that reading is still under way when the fault
  // comes. The first item has month 13, which gives a warning that must be out before the failure.
  for (int item = 0; item < 40; ++item) news += kItem;
  memory.Files["TIDING.TXT"] = "01-13\r\nH\r\n/***/\r\n" + news;
  testing::FaultInjectingHost host(memory);
  host.FailOn("TIDING.TXT", platform::FileOperation::kRead, 3, platform::Fault::kHardwareError);
  int exit_code = check::RunCheck(host);
  EXPECT_EQ(exit_code, 2);
  // Standard output and standard error are read from the memory host, which the fault host wraps.
  EXPECT_EQ(memory.StandardError, "tiding-check: cannot read TIDING.TXT: Device I/O error\n");
  EXPECT_TRUE(memory.StandardOutput.starts_with("TIDING.TXT:1:4: warning: bytes 4 and 5"))
      << memory.StandardOutput;
  // The summary lines contain the word "error" even when they count none, so this shows both that
  // the failed read gave no error finding and that no summary was written.
  EXPECT_EQ(memory.StandardOutput.find("error"), std::string::npos) << memory.StandardOutput;
}

TEST(Check, JsonForTools) {
  CheckRun run = RunCheck("01-13\r\n\"Quoted\" \\ head\r\n/***/\r\n\r\n", {"--format", "json"});
  EXPECT_EQ(run.ExitCode, 1);
  std::string json = testing::JoinCrLf(run.Lines);
  // Each part is looked for as a piece of text, so the spacing and the order of fields inside a
  // part are fixed, while what stands between the parts is left open.
  const std::vector<std::string> parts = {
      R"("file": "TIDING.TXT")",
      R"("severity": "warning", "code": "unknown-month", "line": 1, "column": 4)",
      R"("severity": "error", "code": "after-last-item", "line": 4, "column": 1)",
      R"("report": "Input past end of file", "address": "2000:0040", "styles": ["wildcat", "ansi"])",
      R"("errors": 1)",
      R"("warnings": 1)",
      R"("tidingStops": true)"};
  for (const std::string& part : parts) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  }
}

TEST(Check, ColourOnlyOnATerminalThatShowsIt) {
  testing::MemoryHost host;
  host.Files["TIDING.TXT"] = "01-13\r\nH\r\n/***/\r\n";
  // The three runs go from weakest to strongest: a terminal that shows colour turns it on,
  // NO_COLOR turns it off again, and --color=always wins over both.
  host.ShowsColour = true;
  check::RunCheck(host);
  EXPECT_NE(host.StandardOutput.find("\x1b[1;35mwarning:\x1b[0m"), std::string::npos);

  host.StandardOutput.clear();
  // This stays set for the third run, which therefore shows that the option is stronger than the
  // variable as well as the terminal.
  host.Environment["NO_COLOR"] = "1";
  check::RunCheck(host);
  EXPECT_EQ(host.StandardOutput.find('\x1b'), std::string::npos);

  host.StandardOutput.clear();
  host.CommandLine = {"--color=always"};
  host.ShowsColour = false;
  check::RunCheck(host);
  EXPECT_NE(host.StandardOutput.find("\x1b[1;35m"), std::string::npos);
}

// The byte warnings of the bytes, passed in pieces that end at the offsets given.
std::vector<std::string> ByteWarningsOf(std::string_view bytes, std::vector<std::size_t> ends) {
  // Turns each finding into one string, "line:column code message", so that whole runs can be
  // compared as lists. It is declared before the checker that is given it, and so outlives it.
  struct Gathered final : check::FindingSink {
    void Add(check::Finding finding) override {
      Found.push_back(std::to_string(finding.At.Line) + ":" + std::to_string(finding.At.Column) +
                      " " + finding.Code + " " + finding.Message);
    }
    bool CountsAlone(std::string_view /*warning_code*/) override { return false; }
    std::vector<std::string> Found;
  } gathered;
  check::ByteWarnings warnings(gathered);
  // The last piece has to reach the end of the bytes; with no ends given, all the bytes go in as
  // one piece. The vector is a copy, so the caller's is not changed.
  ends.push_back(bytes.size());
  std::size_t start = 0;
  for (std::size_t end : ends) {
    // The ends must rise and stay within the bytes, or end - start would wrap round. For ten bytes
    // and one end of 4, the pieces are bytes 0 to 3 and 4 to 9.
    warnings.Pass(bytes.substr(start, end - start));
    start = end;
  }
  // How many bytes follow a Ctrl-Z is known only once the input is over, so End has to come before
  // the results are used.
  warnings.End();
  // The CRs of the fifth and sixth lines' ends: alone, and before an LF.
  for (TextPosition cr : {TextPosition{5, 4}, TextPosition{6, 4}}) {
    // The second position is there to get the answer no: its CR belongs to a CR LF. Since these
    // answers are added last, 5:4 stands after 8:1 in the expected list.
    if (warnings.LoneCrAt(cr)) {
      gathered.Found.push_back(std::to_string(cr.Line) + ":" + std::to_string(cr.Column) +
                               " lone-cr");
    }
  }
  return gathered.Found;
}

TEST(ByteWarnings, AreTheSameWhereverTheBlocksEnd) {
  // A CR LF cut in two is one line end; a CR alone is told from one only by the byte after it.
  using std::string_literals::operator""s;
  // The s suffix makes a std::string from the whole literal, including what follows the two NULs,
  // where a plain pointer would end at the first.
  const std::string bytes =
      "01-03\r\nCaf\xC3\xA9\r\nA\t\x00\x00\r\nline\n"s + "one\rtwo\r\n/***/\r\n\x1a\r\n\xFF";
  // Two NULs side by side give one warning, at the first. The tab and the UTF-8 letter in the
  // bytes give none here. The three bytes after the Ctrl-Z are CR, LF and FFh.
  const std::vector<std::string> expected = {
      "3:3 nul-byte a NUL byte, which Tiding drops",
      ("4:5 lf-line-ends this line ends in LF alone, which Tiding keeps as text: to Tiding it runs "
       "on into the next, though this checker counts them as an editor does; tiding-check --fix "
       "makes it CR LF"),
      ("8:1 end-of-file-byte this Ctrl-Z byte (1Ah) ends the file for Tiding; the 3 bytes after "
       "it are never read"),
      "5:4 lone-cr"};
  EXPECT_EQ(ByteWarningsOf(bytes, {}), expected);
  // Tries every place for one cut, so each CR LF is split once. Neither piece is empty, as the
  // ends run from 1 to one less than the size.
  for (std::size_t end = 1; end < bytes.size(); ++end) {
    EXPECT_EQ(ByteWarningsOf(bytes, {end}), expected) << "cut after byte " << end;
  }
  // The hardest case: every piece is a single byte, so whatever depends on a neighbouring byte has
  // to be remembered from one call to the next.
  std::vector<std::size_t> each_byte;
  for (std::size_t end = 1; end < bytes.size(); ++end) each_byte.push_back(end);
  EXPECT_EQ(ByteWarningsOf(bytes, each_byte), expected);
}

TEST(Check, WarningsOfOneItemAreCappedAsTheyWait) {
  // To tiding the lines after the first are one line: its 200 LFs are warnings of one item,
  // given out at its end.
  std::string news = "01-02\r\n";
  for (int line = 0; line < 200; ++line) news += "a\n";
  CheckRun run = RunCheck(news);
  // The line that tells how many more there are ends with the same code, so ": warning: " is
  // needed to leave it out of the count. Of 200 warnings 50 are shown, which leaves 150 for that
  // line.
  EXPECT_EQ(std::count_if(run.Lines.begin(), run.Lines.end(),
                          [](const std::string& line) {
                            return line.find(": warning: ") != std::string::npos &&
                                   line.ends_with("[lf-line-ends]");
                          }),
            50);
  EXPECT_NE(std::find(run.Lines.begin(), run.Lines.end(),
                      "TIDING.TXT: 150 more of this kind, not shown [lf-line-ends]"),
            run.Lines.end());
  // The first of them are shown, after the error at the file's start.
  EXPECT_EQ(run.Lines[1].substr(0, 30), "TIDING.TXT:2:2: warning: this ");
}

}  // namespace
}  // namespace tiding
