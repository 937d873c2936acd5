// The findings about what a news file's text shows the callers: the date line's day, month and
// order, and the @-codes a Wildcat! board acts on, each checked against what tiding-show draws of
// the bulletins tiding writes; a file whose lines end in LF alone; --strict.
#include <gtest/gtest.h>

#include "check/check_program.h"
#include "show/show_program.h"
#include "support/memory_host.h"

namespace tiding {
namespace {

struct CheckRun {
  int ExitCode;
  std::string Output;
  std::string Errors;
};

CheckRun CheckOf(const std::string& news, std::vector<std::string> arguments = {}) {
  testing::MemoryHost host;
  host.Files["TIDING.TXT"] = news;
  host.CommandLine = std::move(arguments);
  int exit_code = check::RunCheck(host);
  return {exit_code, host.StandardOutput, host.StandardError};
}

// The findings' lines, without the summary.
std::vector<std::string> FindingLines(const std::string& output) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos;
       start = end + 1) {
    std::string line = output.substr(start, end - start);
    if (line.starts_with("TIDING.TXT:") && !line.starts_with("TIDING.TXT: ")) {
      lines.push_back(line);
    }
  }
  return lines;
}

struct DateCase {
  const char* DateLine;
  std::vector<std::string> Findings;  // "COLUMN CODE: words the message holds"
};

void PrintTo(const DateCase& date_case, std::ostream* out) { *out << date_case.DateLine; }

const DateCase kDateCases[] = {
    {"07/03/2027", {}},
    {"29/02/2027", {}},
    {"31/12", {}},
    {"32/01/2027",
     {R"(1 bad-day: "32", name no day from 01 to 31 in two digits; callers see "January 32.")"}},
    {"00/01/2027", {"1 bad-day: \"00\", name no day from 01 to 31"}},
    {"31/04/2027",
     {"1 bad-day: \"31\", name no day of April, which has 30; callers see "
      "\"April 31.\"; write a day of April, from 01 to 30"}},
    {"30/02/2027",
     {"1 bad-day: \"30\", name no day of February, which has 29; callers see \"February 30.\"; "
      "write a day of February, from 01 to 29"}},
    {"ab/02/2027",
     {"1 bad-day: \"ab\", name no day from 01 to 31 in two digits; callers see "
      "\"February ab.\""}},
    {" 7/03/2027", {"1 bad-day: \" 7\", name no day"}},
    {"   ",
     {"1 bad-day: \"  \", name no day", "4 unknown-month: \"\", name no month from 01 to 12"}},
    {"1/21/2027",
     {"1 date-order: reads as 21 January in the order month, day, year, but tiding takes bytes 1 "
      "and 2 for the day and 4 and 5 for the month: callers see no month and the day \"1/\"; "
      "write \"21/01/2027\""}},
    {"2027-01-15",
     {"1 date-order: reads as 15 January in the order year, month, day, but tiding takes bytes "
      "1 and 2 for the day and 4 and 5 for the month: callers see no month and the day \"20\"; "
      "write \"15-01-2027\""}},
    // In tiding's own order, only written too short: the example is the line as it should be.
    {"12-3-2027",
     {"4 unknown-month: \"3-\", name no month from 01 to 12; the item shows no month; write the "
      "month as two digits after the day, as in \"12-03-2027\" for 12 March"}},
    {"15.1.2027",
     {"4 unknown-month: \"1.\", name no month from 01 to 12; the item shows no "
      "month; write the month as two digits after the day, as in \"15.01.2027\" for "
      "15 January"}},
    {"1/2/2027",
     {"1 bad-day: \"1/\", name no day from 01 to 31 in two digits; callers see no month and the "
      "day \"1/\"; write the day and the month as two digits each, as in \"01/02/2027\" for 1 "
      "February",
      "4 unknown-month: \"/2\""}},
    {"01-13-2027",
     {"4 unknown-month: \"13\", name no month from 01 to 12; the item shows no "
      "month; write the month as two digits after the day, as in \"07-03-2027\" "
      "for 7 March"}},
};

class DateLines : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateLines, GiveTheirFindingsAndNoneForAGoodDate) {
  const DateCase& date_case = GetParam();
  CheckRun run = CheckOf(std::string(date_case.DateLine) + "\r\nHeadline\r\nText.\r\n/***/\r\n");
  std::vector<std::string> lines = FindingLines(run.Output);
  ASSERT_EQ(lines.size(), date_case.Findings.size()) << run.Output;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string& expected = date_case.Findings[index];
    std::string column = expected.substr(0, expected.find(' '));
    std::string code = expected.substr(column.size() + 1, expected.find(':') - column.size() - 1);
    std::string words = expected.substr(expected.find(':') + 2);
    EXPECT_TRUE(lines[index].starts_with("TIDING.TXT:1:" + column + ": warning: ")) << lines[index];
    EXPECT_TRUE(lines[index].ends_with("[" + code + "]")) << lines[index];
    EXPECT_NE(lines[index].find(words), std::string::npos) << lines[index];
  }
  EXPECT_EQ(run.ExitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Check, DateLines, ::testing::ValuesIn(kDateCases));

TEST(DateLines, TheDayOfACarriedMonthIsJudgedByTheDayAlone) {
  // The second item shows the month of the first, which it does not name: its own day is all
  // that can be judged.
  CheckRun run = CheckOf("01-04-2027\r\nFirst\r\n/***/\r\n31-x\r\nSecond\r\n/***/\r\n");
  std::vector<std::string> lines = FindingLines(run.Output);
  ASSERT_EQ(lines.size(), 1U) << run.Output;
  EXPECT_TRUE(lines[0].ends_with("[unknown-month]")) << lines[0];
}

TEST(DateLines, OfAnEmptyLineBeforeTheItemAreThatOneSlip) {
  CheckRun run = CheckOf("07-03-2027\r\nFirst\r\n/***/\r\n\r\n08-03-2027\r\nSecond\r\n/***/\r\n");
  std::vector<std::string> lines = FindingLines(run.Output);
  ASSERT_EQ(lines.size(), 1U) << run.Output;
  EXPECT_TRUE(lines[0].ends_with("[empty-line-before-item]")) << lines[0];
}

TEST(DateLines, BehindAByteOrderMarkAreThatOneSlip) {
  // The mark takes bytes 1 to 3: the box's day and month come from the wrong bytes, which the
  // byte-order-mark warning shows. Telling the sysop to write the date anew would send them to a
  // date line that is right.
  for (const char* date : {"04/01/2027", "15/01/2027"}) {
    CheckRun run = CheckOf(std::string("\xEF\xBB\xBF") + date + "\r\nNews\r\n/***/\r\n");
    std::vector<std::string> lines = FindingLines(run.Output);
    ASSERT_EQ(lines.size(), 1U) << run.Output;
    EXPECT_TRUE(lines[0].ends_with("[byte-order-mark]")) << lines[0];
  }
}

#define ESC "\x1b"

struct CodeCase {
  const char* Name;
  std::string Headline;
  std::string Text;
  // What the check says, or nothing; and what tiding-show draws of the Wildcat! bulletin just
  // after the code (the terminal's bytes), where it acts on it.
  std::string Said;
  std::string WildcatShows;
};

void PrintTo(const CodeCase& code_case, std::ostream* out) { *out << code_case.Name; }

const CodeCase kCodeCases[] = {
    {"AColour", "Headline", "Mail me at @0C@here.",
     "3:12: warning: \"@0C@\" makes the rest of the line light red on black for Wildcat! "
     "callers; the ANSI bulletin shows it as the text \"@0C@\"; remove it, or keep it with "
     "--ignore at-code where it is meant [at-code]",
     "Mail me at " ESC "[0;91;40mhere."},
    {"AColourInSmallLetters", "Headline", "x@1e@yellow on blue",
     "3:2: warning: \"@1e@\" makes the rest of the line yellow on blue", "x" ESC "[0;93;44myellow"},
    {"AColourInTheHeadline", "Big @0A@news", "Text.",
     "2:5: warning: \"@0A@\" makes the rest of the headline light green on black",
     ESC "[0;92;40mnews"},
    {"AClear", "Headline", "or type @CLS@.",
     "3:9: warning: \"@CLS@\" clears the Wildcat! callers' screen here, in the middle of the item",
     "── the screen is cleared here ──"},
    {"AClearInSmallLetters", "Headline", "or @cls@.", "3:4: warning: \"@cls@\" clears",
     "── the screen is cleared here ──"},
    {"AWaitForEnter", "Headline", "Press @ENTER@now",
     "3:7: warning: \"@ENTER@\" makes the Wildcat! board wait here until the caller presses Enter",
     "Press now"},
    // The box's own colour code after the headline begins with an @, which closes this one.
    {"AColourThatTheBoxClosesAtTheHeadlinesEnd", "Price list @0C", "Text.",
     "2:12: warning: \"@0C\" at the end of the headline and the \"@\" that begins the box's "
     "colour code after it make \"@0C@\", which makes the rest of the box's line light red on "
     "black for Wildcat! callers, with the rest of that code as text; the ANSI bulletin shows it "
     "as the text \"@0C\"; remove it",
     ESC "[0;91;40m09@"},
    {"AClearThatTheBoxClosesAtTheHeadlinesEnd", "Read this @CLS", "Text.",
     "2:11: warning: \"@CLS\" at the end of the headline and the \"@\" that begins the box's "
     "colour code after it make \"@CLS@\", which clears the Wildcat! callers' screen here",
     "── the screen is cleared here ──"},
    {"AnEmailAddress", "Headline", "Mail sysop@example.org now", "", "sysop@example.org"},
    {"ALoneAt", "Headline", "Meet @ the pub", "", "Meet @ the pub"},
    {"TwoAts", "Headline", "Type @@ twice", "", "Type @@ twice"},
    {"AnUnknownCode", "Headline", "Say @HELLO@ now", "", "@HELLO@"},
    {"MixedCase", "Headline", "Say @Cls@ now", "", "@Cls@"},
};

class AtCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(AtCodes, AreSaidAsTidingShowDrawsTheBulletins) {
  const CodeCase& code_case = GetParam();
  std::string news =
      "07-03-2027\r\n" + code_case.Headline + "\r\n" + code_case.Text + "\r\n/***/\r\n";
  CheckRun check = CheckOf(news);
  std::vector<std::string> lines = FindingLines(check.Output);
  if (code_case.Said.empty()) {
    EXPECT_EQ(lines, std::vector<std::string>{});
  } else {
    ASSERT_EQ(lines.size(), 1U) << check.Output;
    EXPECT_TRUE(lines[0].starts_with("TIDING.TXT:" + code_case.Said)) << lines[0];
  }
  EXPECT_EQ(check.ExitCode, 0) << "a warning";

  // tiding-show draws the bulletins of the same news file: the Wildcat! one acts on the code,
  // the ANSI one shows every byte of it as text.
  for (const char* style : {"wildcat", "ansi"}) {
    testing::MemoryHost host;
    host.Files["TIDING.TXT"] = news;
    host.CommandLine = {"--style", style, "--color", "always", "TIDING.TXT"};
    ASSERT_EQ(show::RunShow(host), 0) << host.StandardError;
    if (std::string_view(style) == "wildcat") {
      EXPECT_NE(host.StandardOutput.find(code_case.WildcatShows), std::string::npos)
          << host.StandardOutput;
    } else {
      EXPECT_NE(host.StandardOutput.find(code_case.Text), std::string::npos) << host.StandardOutput;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Check, AtCodes, ::testing::ValuesIn(kCodeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(AtCodes, ConcernOnlyAWildcatBulletin) {
  std::string news = "07-03-2027\r\nHeadline\r\nType @CLS@ here.\r\n/***/\r\n";
  EXPECT_EQ(FindingLines(CheckOf(news, {"--style", "ansi"}).Output), std::vector<std::string>{});
  std::vector<std::string> lines = FindingLines(CheckOf(news, {"--style", "wildcat"}).Output);
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_EQ(lines[0].find("ANSI"), std::string::npos) << lines[0];
  EXPECT_EQ(FindingLines(CheckOf(news, {"--ignore", "at-code"}).Output),
            std::vector<std::string>{});
}

TEST(AtCodes, InTheCutPartOfAHeadlineAreNeverShown) {
  std::string headline = std::string(58, 'h') + "@CLS@";
  CheckRun run = CheckOf("07-05\r\n" + headline + "\r\n/***/\r\n");
  std::vector<std::string> lines = FindingLines(run.Output);
  ASSERT_EQ(lines.size(), 1U) << run.Output;
  EXPECT_TRUE(lines[0].ends_with("[cut-headline]")) << lines[0];
}

// A file as a Linux editor saves it: one error, at line 1, with tiding's report and address.
TEST(LfFile, IsOneErrorWithTidingsReport) {
  std::string news;
  for (int item = 0; item < 30; ++item) news += "07-03-2027\nHeadline\nText.\n/***/\n";
  CheckRun run = CheckOf(news);
  EXPECT_EQ(run.Output,
            "TIDING.TXT:1:1: error: Input past end of file: the lines end in LF alone, so tiding "
            "reads the whole file as one line and stops with \"Input past end of file\"; "
            "tiding-check --fix writes CR LF [lf-file] (tiding: Input past end of file at "
            "2000:0040)\n"
            "TIDING.TXT: 1 error, no warnings; tiding stops at line 1 with \"Input past end of "
            "file\"\n");
  EXPECT_EQ(run.ExitCode, 1);

  // Longer than a line holds, it is the line too long that tiding stops with.
  std::string longer;
  while (longer.size() <= 40000) longer += news;
  run = CheckOf(longer);
  ASSERT_EQ(FindingLines(run.Output).size(), 1U) << run.Output;
  EXPECT_NE(run.Output.find("stops with \"Illegal function call\"; tiding-check --fix writes CR "
                            "LF [lf-file] (tiding: Illegal function call at 2000:0050)"),
            std::string::npos)
      << run.Output;

  // Once mended, it is the file it was meant to be.
  testing::MemoryHost host;
  host.Files["TIDING.TXT"] = news;
  host.CommandLine = {"--fix"};
  EXPECT_EQ(check::RunCheck(host), 0) << host.StandardOutput;
}

TEST(LfFile, IsNotAFileWithAFewLfsAlone) {
  // Its first line ends in CR LF: the LF alone in its item is a warning of its own, and the end
  // mark missing the error it is.
  CheckRun run = CheckOf("07-03\r\nHead\nline\r\nText.\r\n");
  std::vector<std::string> lines = FindingLines(run.Output);
  ASSERT_EQ(lines.size(), 2U) << run.Output;
  EXPECT_TRUE(lines[0].ends_with("(tiding: Input past end of file at 2000:0040)")) << lines[0];
  EXPECT_NE(lines[0].find("[input-past-end]"), std::string::npos) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("TIDING.TXT:2:5: warning:")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with("[lf-line-ends]")) << lines[1];
  // A good item first, then LFs alone: the later item's warnings and error stand.
  run = CheckOf("07-03\r\nHead\r\n/***/\r\n08-03\nHead\nText\n");
  EXPECT_EQ(run.Output.find("[lf-file]"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("[lf-line-ends]"), std::string::npos) << run.Output;
}

TEST(Strict, AnyWarningNotTurnedOffFailsTheCheck) {
  const std::string warned = "07-03-2027\r\nHeadline\r\nA\ttab\r\n/***/\r\n";
  const std::string sound = "07-03-2027\r\nHeadline\r\nText\r\n/***/\r\n";
  const std::string stops = "07-03-2027\r\nHeadline\r\nno end mark\r\n";
  struct {
    const std::string& News;
    std::vector<std::string> Arguments;
    int ExitCode;
  } const cases[] = {
      {warned, {}, 0},
      {warned, {"--strict"}, 1},
      {warned, {"--strict", "--ignore", "tab"}, 0},
      {sound, {"--strict"}, 0},
      {stops, {"--strict"}, 1},
      {stops, {"--strict", "--ignore", "tab"}, 1},
  };
  for (const auto& strict_case : cases) {
    CheckRun run = CheckOf(strict_case.News, strict_case.Arguments);
    EXPECT_EQ(run.ExitCode, strict_case.ExitCode)
        << ::testing::PrintToString(strict_case.Arguments) << run.Output;
  }
  CheckRun run = CheckOf(warned, {"--strict"});
  EXPECT_NE(run.Output.find("TIDING.TXT: no errors, 1 warning; tiding writes both bulletins; the "
                            "warnings fail --strict\n"),
            std::string::npos)
      << run.Output;
  run = CheckOf(warned, {"--strict", "--format", "json"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Output.find("\"failsStrict\": true"), std::string::npos) << run.Output;
  // With --fix, the warnings that remain once the file is mended decide.
  testing::MemoryHost host;
  host.Files["TIDING.TXT"] = warned;
  host.CommandLine = {"--fix", "--strict"};
  EXPECT_EQ(check::RunCheck(host), 0) << host.StandardOutput;
  EXPECT_EQ(host.Files["TIDING.TXT"], "07-03-2027\r\nHeadline\r\nA       tab\r\n/***/\r\n");
  EXPECT_EQ(CheckOf(warned, {"--strict", "--diff"}).ExitCode, 2);
}

}  // namespace
}  // namespace tiding
