// tiding-check --fix and --diff in one process over files held in memory: news files as sysops'
// editors save them, one slip each, with the finding's place and code, the file after --fix byte
// for byte and the bulletin tiding then writes; code page 437 text that is left alone; and the
// properties of --fix over random and mutated news files.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "base/cp437.h"
#include "check/check_program.h"
#include "check/encodings.h"
#include "run/run_driver.h"
#include "support/memory_host.h"
#include "support/news_generator.h"
#include "support/piece_frame.h"

namespace tiding {
namespace {

using namespace std::string_literals;

// Each run gets a fresh in-memory host whose Files map stands for the disk, so a test supplies
// bytes, calls the program and reads the result from the same map. RunCheckOn does this for the
// checker and hands back its exit code, output, news file and backup. BulletinOf puts the same
// kind of bytes through tiding itself, which is how the tests decide whether a mended file still
// converts. Nothing carries over between runs unless a test passes the bytes on, as it does when
// it runs --fix on an already fixed file.
struct CheckedRun {
  int ExitCode;
  std::string Output;
  std::string News;  // the news file after the run
  std::optional<std::string> Backup;
};

// Output is standard output followed by standard error, so the order in which the two were
// interleaved is lost. The backup is looked up with contains first because indexing a missing name
// would create an empty entry and make an absent backup look like an empty one.
CheckedRun RunCheckOn(const std::string& news, const std::vector<std::string>& arguments) {
  testing::MemoryHost host;
  host.Files["TIDING.TXT"] = news;
  host.CommandLine = arguments;
  int exit_code = check::RunCheck(host);
  std::optional<std::string> backup;
  if (host.Files.contains("TIDING.BAK")) backup = host.Files["TIDING.BAK"];
  return {exit_code, host.StandardOutput + host.StandardError, host.Files["TIDING.TXT"], backup};
}

// The Wildcat! bulletin tiding writes from the news, or none when it stops.
std::optional<std::string> BulletinOf(const std::string& news) {
  testing::MemoryHost host(2, 1);
  host.Files["TIDING.TXT"] = news;
  if (RunTiding(host) != 0) return std::nullopt;
  return host.Files["newsltr.bbs"];
}

// The mends with each way of reading the lines in doubt: as judged, as Windows-1252, as UTF-8.
const std::vector<std::vector<std::string>> kEachFrom = {
    {}, {"--from", "cp1252"}, {"--from", "utf-8"}};

std::vector<std::string> FixFrom(const std::vector<std::string>& from) {
  std::vector<std::string> arguments = {"--fix"};
  arguments.insert(arguments.end(), from.begin(), from.end());
  return arguments;
}

const std::string kItem = "07-03-2027\r\nA headline\r\nSome text\r\n/***/\r\n";

// Fixed chooses the branch of the test: with a value, the mended bytes, backup, bulletin and diff
// are compared; with none, the file must stay as it was and Meant is not looked at.
struct SlipCase {
  const char* Name;
  std::string News;
  std::string Finding;  // "LINE:COL: warning|error: ... [code]", its start and its code
  std::vector<std::string> FixArguments;
  std::optional<std::string> Fixed;  // the file after --fix; none when it is left as it is
  std::string Meant;                 // bytes the bulletin then holds
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SlipCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const SlipCase& slip, std::ostream* out) { *out << slip.Name; }

// Places are line and column counted from 1. In ATab the tab stands in column 2 and becomes 7
// blanks, which puts the b in column 9, the next stop of eight. The byte-order mark is a literal
// of its own because a hex escape takes in every hex digit after it, so \xBF followed directly by
// 15 would be read as one escape. Cases using kItem rely on its being defined earlier in this same
// file, and so initialized first.
const SlipCase kSlips[] = {
    {"NotepadsUtf8WithAByteOrderMark",
     "\xEF\xBB\xBF"
     "15/01/2027\r\nNews\r\nText\r\n/***/\r\n",
     "1:1: warning: a UTF-8 byte-order mark [byte-order-mark]",
     {},
     "15/01/2027\r\nNews\r\nText\r\n/***/\r\n",
     "January 15"},
    {"Utf8Text",
     "01/01/2027\r\nCaf\xC3\xA9 opens \xE2\x80\x94 at last\r\nText\r\n/***/\r\n",
     "2:4: warning: UTF-8 text [utf-8]",
     {},
     "01/01/2027\r\nCaf\x82 opens - at last\r\nText\r\n/***/\r\n",
     "Caf\x82 opens - at last"},
    {"Utf8AmongCp437Lines",
     "01/01/2027\r\nK\x94ln\r\nM\xC3\xBCnchen\r\n/***/\r\n",
     "3:2: warning: UTF-8 text [utf-8]",
     {},
     "01/01/2027\r\nK\x94ln\r\nM\x81nchen\r\n/***/\r\n",
     "M\x81nchen"},
    {"Windows1252WhenAsked",
     "01/01/2027\r\nNews\r\nCaf\xE9 and \x93quotes\x94\r\n/***/\r\n",
     "3:4: warning: this looks like Windows-1252 [windows-1252]",
     {"--from", "cp1252"},
     "01/01/2027\r\nNews\r\nCaf\x82 and \"quotes\"\r\n/***/\r\n",
     "Caf\x82 and \"quotes\""},
    {"Windows1252NotAsked",
     "01/01/2027\r\nNews\r\nCaf\xE9 opens\r\n/***/\r\n",
     "3:4: warning: this looks like Windows-1252 [windows-1252]",
     {},
     std::nullopt,
     ""},
    {"NotepadsUnicode",
     testing::Utf16Of(U"01/01/2027\r\nCaf\u00e9\r\nText\r\n/***/\r\n", true, true),
     "1:1: error: Input past end of file: the file was saved as UTF-16 [utf-16]",
     {},
     "01/01/2027\r\nCaf\x82\r\nText\r\n/***/\r\n",
     "Caf\x82"},
    {"LinesAddedOnLinux",
     "01/01/2027\r\nNews\r\nOne\nTwo\r\n/***/\r\n",
     "3:4: warning: this line ends in LF alone [lf-line-ends]",
     {},
     "01/01/2027\r\nNews\r\nOne\r\nTwo\r\n/***/\r\n",
     "Two"},
    {"ATab",
     "01/01/2027\r\nNews\r\nA\tb\r\n/***/\r\n",
     "3:2: warning: a tab [tab]",
     {},
     "01/01/2027\r\nNews\r\nA       b\r\n/***/\r\n",
     "A       b"},
    {"BlanksAtAHeadlinesEnd",
     "01/01/2027\r\nNews \r\nText\r\n/***/\r\n",
     "2:5: warning: [trailing-blanks]",
     {},
     "01/01/2027\r\nNews\r\nText\r\n/***/\r\n",
     "News"},
    {"AnEmptyLineAfterTheLastItem",
     kItem + "\r\n",
     "5:1: error: Input past end of file: what follows the last end-mark line [after-last-item]",
     {},
     kItem,
     "Some text"},
    {"AMistypedEndMark",
     "01/01/2027\r\nNews\r\nText\r\n /***/\r\n" + kItem,
     "4:2: warning: this line looks like an end-mark line typed wrongly [mistyped-end-mark]",
     {},
     std::nullopt,
     ""},
    {"AMissingEndMark",
     "01/01/2027\r\nNews\r\nText\r\n" + kItem,
     "4:1: warning: [missing-end-mark]",
     {},
     std::nullopt,
     ""},
    {"AnEmptyLineBetweenItems",
     kItem + "\r\n" + kItem,
     "5:1: warning: an empty line before this item [empty-line-before-item]",
     {},
     std::nullopt,
     ""},
    {"ALoneCrInAHeadline",
     "01/01/2027\r\nHead\rline\r\nText\r\n/***/\r\n",
     "2:5: warning: a CR alone [lone-cr]",
     {},
     std::nullopt,
     ""},
};

class MendedSlips : public ::testing::TestWithParam<SlipCase> {};

// Four steps on the same slip: a plain check must report it, --fix must mend it or leave it,
// tiding must accept the mended bytes, and --diff must agree with what --fix did.
TEST_P(MendedSlips, AreFoundAtTheirPlaceAndMendedWhereSure) {
  const SlipCase& slip = GetParam();
  // The finding: its start is enough of the message, its code the rest.
  std::string finding = slip.Finding;
  // The last " [" is the cut, so a bracket inside the message would do no harm. "3:2: warning: a
  // tab [tab]" gives the start "3:2: warning: a tab" and the code " [tab]". "2:5: warning:
  // [trailing-blanks]" leaves only place and severity as the start, so the wording of that message
  // is free.
  std::size_t code = finding.rfind(" [");
  std::string start = finding.substr(0, code);
  CheckedRun checked = RunCheckOn(slip.News, {});
  bool found = false;
  for (std::size_t at = 0; at < checked.Output.size();) {
    // For a last line without a newline, find gives npos, and the minimum turns that into the
    // size. Without it, end + 1 would wrap round to 0 and the loop would begin again for ever.
    std::size_t end = std::min(checked.Output.find('\n', at), checked.Output.size());
    std::string line = checked.Output.substr(at, end - at);
    // The start is anchored at the front of the line, so file name, line and column must match
    // exactly, while the code may stand anywhere in the line.
    if (line.starts_with("TIDING.TXT:" + start) &&
        line.find(finding.substr(code)) != std::string::npos) {
      found = true;
    }
    at = end + 1;
  }
  EXPECT_TRUE(found) << checked.Output;

  // These extra arguments go to --fix alone. The --diff run on the original below leaves them out,
  // so Windows1252WhenAsked expects exit code 0 there, having no change to show without --from,
  // while the other mended cases expect 1.
  std::vector<std::string> arguments = {"--fix"};
  arguments.insert(arguments.end(), slip.FixArguments.begin(), slip.FixArguments.end());
  CheckedRun fixed = RunCheckOn(slip.News, arguments);
  if (!slip.Fixed) {
    EXPECT_EQ(fixed.News, slip.News) << fixed.Output;
    EXPECT_FALSE(fixed.Backup) << "a file left as it is is not rewritten";
    EXPECT_NE(fixed.Output.find("nothing that --fix mends"), std::string::npos) << fixed.Output;
    return;
  }
  EXPECT_EQ(fixed.News, *slip.Fixed) << fixed.Output;
  // An empty optional never equals a string, so this checks both that a backup exists and that it
  // holds the original bytes.
  EXPECT_EQ(fixed.Backup, slip.News);
  EXPECT_NE(fixed.Output.find("fixed: TIDING.TXT:"), std::string::npos) << fixed.Output;
  EXPECT_EQ(fixed.ExitCode, 0) << fixed.Output;
  std::optional<std::string> bulletin = BulletinOf(fixed.News);
  // This must be an ASSERT, since the next line dereferences the bulletin.
  ASSERT_TRUE(bulletin) << "tiding stops on the mended file";
  EXPECT_NE(bulletin->find(slip.Meant), std::string::npos) << *bulletin;
  // --diff on the original shows the change; on the mended file nothing.
  EXPECT_EQ(RunCheckOn(slip.News, {"--diff"}).ExitCode, slip.FixArguments.empty() ? 1 : 0);
  EXPECT_EQ(RunCheckOn(fixed.News, {"--diff"}).ExitCode, 0);
}

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Fix, MendedSlips, ::testing::ValuesIn(kSlips),
                         [](const auto& info) { return std::string(info.param.Name); });

// The bytes \x93 and \x94 are the same ones that --from cp1252 turns into quotes in the slip
// table; without that option they have to stay. The literal is split after \xF8 because the C that
// follows is itself a hex digit.
TEST(FixRun, Cp437TextIsNeitherReportedNorChanged) {
  const std::string news =
      "07-03-2027\r\nK\x94ln und M\x81nchen\r\n"
      "\xC9\xCD\xCD\xBB \xBA\xB0\xB1\xB2\xDB\xBA \xC8\xCD\xCD\xBC\r\n"
      "Caf\x82, cr\x88me br\x96l\x82\x65, \x84\x8E\x94\x99\x81\x9A\xE1 \xA4\xA5 18\xF8"
      "C 2\xE3r\r\n"
      "\x93\x94 \xAE\xAF \xC4\xC4\xC4 \xB3\r\n/***/\r\n";
  // The whole output is compared, so one stray warning about any of these bytes fails the test.
  CheckedRun checked = RunCheckOn(news, {});
  EXPECT_EQ(checked.Output, "TIDING.TXT: no errors, no warnings; tiding writes both bulletins\n");
  CheckedRun fixed = RunCheckOn(news, {"--fix"});
  EXPECT_EQ(fixed.News, news);
  EXPECT_FALSE(fixed.Backup);
  EXPECT_EQ(RunCheckOn(news, {"--diff"}).ExitCode, 0);
}

// Redirected, the diff holds the file's bytes, for patch; on a terminal, what callers see, with
// every control, tab and NUL by its name.
TEST(FixRun, TheDiffIsTheBytesRedirectedAndWhatCallersSeeOnATerminal) {
  const std::string news = "01/01/2027\r\nCaf\xC3\xA9\x1b[2J \\x1B\0 \r\nA\tb\nc\r\n/***/\r\n\r\n"s;
  CheckedRun diff = RunCheckOn(news, {"--diff"});
  EXPECT_EQ(diff.ExitCode, 1);
  EXPECT_EQ(diff.Output,
            "--- TIDING.TXT\n+++ TIDING.TXT\n@@ -1,6 +1,5 @@\n 01/01/2027\r\n"
            "-Caf\xC3\xA9\x1b[2J \\x1B\0 \r\n+Caf\x82\x1b[2J \\x1B\r\n"
            "-A\tb\n+A       b\r\n c\r\n /***/\r\n-\r\n"s);
  EXPECT_EQ(diff.News, news);

  testing::MemoryHost host;
  host.Files["TIDING.TXT"] = news;
  host.CommandLine = {"--diff"};
  host.OutputIsConsole = true;
  EXPECT_EQ(check::RunCheck(host), 1);
  EXPECT_EQ(host.StandardOutput,
            "--- TIDING.TXT\n+++ TIDING.TXT\n@@ -1,6 +1,5 @@\n 01/01/2027\n"
            "-Caf\u251c\u2310\u27e8ESC\u27e9[2J \\x1B\u27e8NUL\u27e9 \n"
            "+Caf\u00e9\u27e8ESC\u27e9[2J \\x1B\n"
            "-A\u27e8TAB\u27e9b\u27e8LF\u27e9\n+A       b\n c\n /***/\n-\n");
}

TEST(FixRun, TheBackupIsKeptUnlessAskedNot) {
  CheckedRun fixed =
      RunCheckOn("01/01/2027\r\nNews\r\nA\tb\r\n/***/\r\n", {"--fix", "--no-backup"});
  EXPECT_EQ(fixed.News, "01/01/2027\r\nNews\r\nA       b\r\n/***/\r\n");
  EXPECT_FALSE(fixed.Backup);
}

TEST(FixRun, AMendThatWouldMakeTidingStopIsDroppedWithItsItemsOtherMends) {
  // 999 text lines that tiding reads as 500, joined at LFs: made CR LF, they are too many.
  std::string item = "01/01/2027\r\nNews\r\nA\tb\r\n";
  for (int line = 0; line < 500; ++line) item += "one\ntwo\r\n";
  item += "/***/\r\n";
  const std::string news = item + "01/01/2027\r\nMore\r\nA\tb\r\n/***/\r\n";
  ASSERT_TRUE(BulletinOf(news));
  CheckedRun fixed = RunCheckOn(news, {"--fix"});
  EXPECT_EQ(fixed.News, item + "01/01/2027\r\nMore\r\nA       b\r\n/***/\r\n");
  EXPECT_TRUE(fixed.Output.starts_with(
      "not mended: line 1002: the mend would give the item more than 999 text lines\n"
      "fixed: TIDING.TXT:1007:2: a tab replaced by 7 blanks [tab]\n"))
      << fixed.Output;
  EXPECT_TRUE(BulletinOf(fixed.News));
  EXPECT_EQ(RunCheckOn(news, {"--diff"}).ExitCode, 1);
  EXPECT_EQ(RunCheckOn(fixed.News, {"--fix"}).News, fixed.News);
}

// An LF before a CR LF is text to tiding, CR and LF and all, so the end mark that follows on
// the same tiding line is none: made CR LF, the LF would end the item there, and the real end
// mark would start an item the file does not finish.
TEST(FixRun, AnLfBeforeACrLfIsMendedOnlyWhereTidingReadsTheSameItems) {
  const std::string news = "07-03-2027\r\nNews\r\nA line\n\r\n/***/ not the end\r\n/***/\r\n";
  ASSERT_TRUE(BulletinOf(news));
  CheckedRun fixed = RunCheckOn(news, {"--fix"});
  EXPECT_EQ(fixed.News, news);
  EXPECT_TRUE(fixed.Output.starts_with(
      "not mended: line 6: the mend would leave the item without its end-mark line\n"))
      << fixed.Output;
  EXPECT_EQ(RunCheckOn(news, {"--diff"}).ExitCode, 0);
}

// A UTF-8 mark before UTF-16, with its own mark or without: without the first, the file reads
// as UTF-16, so removing it would have a second --fix write the file anew. The date line tiding
// reads has no NULs, but the warning judges the file's bytes, as the mend does.
TEST(FixRun, AUtf8MarkBeforeWhatReadsAsUtf16Stays) {
  for (std::string news : {"\xEF\xBB\xBF\xFF\xFE"s, "\xEF\xBB\xBF"s}) {
    std::size_t marks = news.size();
    for (char byte : std::string("07-03-2027\r\nNews\r\nText\r\n/***/\r\n")) news += {byte, '\0'};
    CheckedRun fixed = RunCheckOn(news, {"--fix"});
    EXPECT_TRUE(fixed.News.starts_with(news.substr(0, marks + 2))) << fixed.Output;
    EXPECT_NE(fixed.Output.find("tiding-check --fix leaves it, for without it the file would "
                                "read as UTF-16 [byte-order-mark]"),
              std::string::npos)
        << fixed.Output;
    EXPECT_EQ(RunCheckOn(fixed.News, {"--fix"}).News, fixed.News) << fixed.Output;
  }
}

TEST(FixRun, TheFixesAreCappedAsTheWarningsAre) {
  std::string news = "01/01/2027\r\nNews\r\n";
  for (int line = 0; line < 60; ++line) news += "a\tb\r\n";
  news += "/***/\r\n";
  CheckedRun fixed = RunCheckOn(news, {"--fix"});
  EXPECT_NE(fixed.Output.find("fixed: TIDING.TXT:52:2: a tab replaced by 7 blanks [tab]\n"
                              "fixed: TIDING.TXT: 10 more of this kind, not shown [tab]\n"),
            std::string::npos)
      << fixed.Output;
}

// The whole items of the bulletin tiding writes from the news in a style (none for Wildcat!, an
// argument for ANSI), and whether it wrote them all.
struct TidingResult {
  std::size_t WholeItems;
  bool Whole;
};

TidingResult TidingOn(const std::string& news, bool ansi) {
  testing::MemoryHost host(2, 1);
  host.Files["TIDING.TXT"] = news;
  if (ansi) host.CommandLine = {"ansi"};
  int exit_code = RunTiding(host);
  const std::string& bulletin = host.Files[ansi ? "tiding.ans" : "newsltr.bbs"];
  // Each item's box ends its top line with "\xB7" (a double bar down, a single across): the
  // items whose text line follows are whole.
  std::size_t boxes =
      static_cast<std::size_t>(std::count(bulletin.begin(), bulletin.end(), '\xB7'));
  return {exit_code == 0 ? boxes : boxes - std::min<std::size_t>(boxes, 1), exit_code == 0};
}

struct MendCase {
  const char* Name;
  std::string News;
  std::vector<std::string> Arguments;  // after --fix
  std::optional<std::string> Fixed;    // the file after --fix; none when it is left as it is
  std::string Said;                    // a line of what --fix writes, or its start
};

void PrintTo(const MendCase& mend, std::ostream* out) { *out << mend.Name; }

std::string Item(const std::string& body) { return "01/01/2027\r\nNews\r\n" + body + "/***/\r\n"; }

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int time = 0; time < times; ++time) repeated += text;
  return repeated;
}

const MendCase kMendCases[] = {
    {"BoxArtIsCodePage437",
     Item("Uploads\xC4\xBF\r\nTotal\xC4\xB4 3 areas\r\n \xC3\xB4 \r\n\xC4\xC4\xC2\xC4\xC4\r\n"),
     {},
     std::nullopt,
     "TIDING.TXT: no errors, no warnings; tiding writes both bulletins\n"},
    {"Cp437SignsStayWithCp1252",
     Item("Files\xFAMail\xFA"
          "Doors\r\nK\x94ln\xFA"
          "Bonn\r\nGames\xF9News\r\nx\xF2"
          "5\r\n"),
     {"--from", "cp1252"},
     std::nullopt,
     "TIDING.TXT: nothing that --fix mends; the file is left as it is\n"},
    {"Cp437LineBesideAWindows1252One",
     Item("Caf\x82 news\r\nCaf\xE9 opens\r\n"),
     {"--from", "cp1252"},
     Item("Caf\x82 news\r\nCaf\x82 opens\r\n"),
     "fixed: TIDING.TXT:4:4: Windows-1252 text written in code page 437: \"\xC3\xA9\" "
     "[windows-1252]\n"},
    {"Utf8InDoubtStays",
     Item("18\xC2\xB0"
          "C\r\n"),
     {},
     std::nullopt,
     "TIDING.TXT:3:3: warning: this may be UTF-8 text"},
    {"Utf8InDoubtWhenAsked",
     Item("18\xC2\xB0"
          "C\r\n"),
     {"--from", "utf-8"},
     Item("18\xF8"
          "C\r\n"),
     "fixed: TIDING.TXT:3:3: UTF-8 text written in code page 437"},
    {"ANotepadFileIsUtf8Throughout",
     Item("Caf\xC3\xA9\r\n18\xC2\xB0"
          "C\r\nIt is 20 \xC2\xB0"
          "C\r\n"),
     {},
     Item("Caf\x82\r\n18\xF8"
          "C\r\nIt is 20 \xF8"
          "C\r\n"),
     "fixed: TIDING.TXT:4:3: UTF-8 text written in code page 437"},
    // Valid UTF-8 throughout, but "\u2500\u2510" read as UTF-8 is a letter outside a word.
    {"BoxPairsBesideANotepadLine",
     Item("Uploads\xC4\xBF\r\nTotal\xC4\xB4 3 areas\r\nCaf\xC3\xA9\r\n"),
     {},
     Item("Uploads\xC4\xBF\r\nTotal\xC4\xB4 3 areas\r\nCaf\x82\r\n"),
     "fixed: TIDING.TXT:5:4: UTF-8 text written in code page 437"},
    {"ASpellingThatMakesALineTooLong",
     Item(std::string(32763, 'a') + "\xE2\x84\xA2\r\n"),
     {},
     std::nullopt,
     "not mended: line 3: the mend would make the line too long for "},
    {"ATabThatMakesALineTooLong",
     Item(std::string(32764, 'a') + "\t\r\n"),
     {},
     std::nullopt,
     "not mended: line 3: the mend would make the line too long for both styles\n"},
    // With the Wildcat! colour code in front, the line would be too long; --style says only
    // which findings are shown.
    {"ATabThatMakesALineTooLongInTheOtherStyle",
     Item("\t" + std::string(32757, 'a') + "\r\n"),
     {"--style", "ansi"},
     std::nullopt,
     "not mended: line 3: the mend would make the line too long for the Wildcat! style\n"},
    {"LinesJoinedAtLfsAndAnEmptyLineAtTheEnd",
     Item("Text\r\n" + Repeated("x\n", 999) + "x\r\n") + Item("More\r\n") + "\r\n",
     {},
     Item("Text\r\n" + Repeated("x\n", 999) + "x\r\n") + Item("More\r\n"),
     "not mended: line 1002: the mend would give the item more than 999 text lines\n"},
    {"Utf16WithoutAMark",
     testing::Utf16Of(U"01/01/2027\r\nNews\r\nText\r\n/***/\r\n", true, false),
     {},
     "01/01/2027\r\nNews\r\nText\r\n/***/\r\n",
     "fixed: TIDING.TXT:1:1: the file, saved as UTF-16, written in code page 437 [utf-16]\n"},
    {"Utf16EndsAtSub",
     testing::Utf16Of(U"01/01/2027\r\nNews\r\nText\r\n/***/\r\n\r\n\x1a"
                      "after",
                      true, true),
     {},
     "01/01/2027\r\nNews\r\nText\r\n/***/\r\n\x1a"
     "after",
     "fixed: TIDING.TXT:5:1: the blanks and empty lines after the last end-mark line (1 line) "
     "removed [after-last-item]\n"},
    {"Utf16StartingWithTheMarksGlyphs",
     testing::Utf16Of(U"\u2229\u2557\u251001/01/2027\r\nNews\r\nText\r\n/***/\r\n", true, true),
     {},
     "01/01/2027\r\nNews\r\nText\r\n/***/\r\n",
     "fixed: TIDING.TXT:1:1: \"\xE2\x88\xA9\xE2\x95\x97\xE2\x94\x90\" removed from the start of "
     "the file"},
    {"Utf16WrittenWhole",
     testing::Utf16Of(U"01/01/2027\rNews \u65e5\u672c\rCaf\u00e9\r/***/\r", true, true),
     {},
     "01/01/2027\r\nNews ??\r\nCaf\x82\r\n/***/\r\n",
     "fixed: TIDING.TXT:2:6: 2 characters that code page 437 has no form of written as \"?\" "
     "[utf-16]\n"},
    {"AUtf16MarkBeforeBytes",
     "\xFF\xFE-02\r\nFirst\r\n/***/\r\n20th\r\nSecond\r\ntext/\xF6\xEE***/ end\r\n",
     {},
     std::nullopt,
     "TIDING.TXT: the file, saved as UTF-16, would give fewer whole items once written in code "
     "page 437; TIDING.TXT is left as it is\n"},
    {"Utf8StartingWithTheMarksGlyphs",
     "\xE2\x88\xA9\xE2\x95\x97\xE2\x94\x90" + Item("Text\r\n"),
     {},
     Item("Text\r\n"),
     "fixed: TIDING.TXT:1:1: \"\xE2\x88\xA9\xE2\x95\x97\xE2\x94\x90\" removed from the start of "
     "the file"},
    {"AMarkBeforeTheMarksGlyphs",
     "\xEF\xBB\xBF\xE2\x88\xA9\xE2\x95\x97\xE2\x94\x90" + Item("Caf\xC3\xA9\r\n"),
     {},
     Item("Caf\x82\r\n"),
     "fixed: TIDING.TXT:1:1: \"\xE2\x88\xA9\xE2\x95\x97\xE2\x94\x90\" removed from the start of "
     "the file"},
    // Made CR LF, the LF puts every NUL of the line after it beside the byte before, as in
    // UTF-16.
    {"ALineEndThatWouldMakeTheFileReadAsUtf16",
     Repeated("x"s + '\0', 20) + "\n" + Repeated("y"s + '\0', 20),
     {},
     std::nullopt,
     "TIDING.TXT: once mended, the file would read as UTF-16, for its first bytes would hold a NUL "
     "beside nearly every other byte; TIDING.TXT is left as it is\n"},
    // The quote is the last byte that is invalid as UTF-8; the Japanese, which code page 437
    // cannot write, stays UTF-8, and a second --fix would read the degree sign's pair as UTF-8
    // too.
    {"ConvertingTheLastInvalidByteBesideAPairInDoubt",
     Item("don\x92t\r\n\xE6\x97\xA5\xE6\x9C\xAC news\r\nIt is 20 \xC2\xB0"
          "C\r\n"),
     {"--from", "cp1252"},
     std::nullopt,
     "TIDING.TXT: once mended, the file would hold UTF-8 text and no byte that is invalid as "
     "UTF-8, so that a second --fix would take for UTF-8 what it leaves now as code page 437; "
     "TIDING.TXT is left as it is\n"},
    {"ConvertingTheLastInvalidByteWithNothingInDoubt",
     Item("don\x92t\r\n\xE6\x97\xA5\xE6\x9C\xAC news\r\nUploads\xC4\xBF\r\n"),
     {"--from", "cp1252"},
     Item("don't\r\n\xE6\x97\xA5\xE6\x9C\xAC news\r\nUploads\xC4\xBF\r\n"),
     "fixed: TIDING.TXT:3:4: Windows-1252 text written in code page 437"},
    // In code page 437 "\u2500\u00e9" is "\xC4\x82", which a second --fix would read as UTF-8.
    {"Utf16ThatWouldReadAsUtf8",
     testing::Utf16Of(U"01/01/2027\r\nNews\r\nA \u2500\u00e9 b\r\n/***/\r\n", true, true),
     {},
     std::nullopt,
     "TIDING.TXT: the file, saved as UTF-16, would read otherwise once written in code page 437: "
     "line 3 would hold bytes that a second --fix takes for UTF-8; TIDING.TXT is left as it is\n"},
    // Once in code page 437, the same command would read "\x82" outside a word as Windows-1252.
    {"Utf16WithFrom",
     testing::Utf16Of(U"01/01/2027\r\nNews\r\n\u00e9 \u00e0 la carte\r\n/***/\r\n", true, true),
     {"--from", "cp1252"},
     std::nullopt,
     "TIDING.TXT: the file was saved as UTF-16, which --fix alone writes in code page 437, "
     "character for character; --from names the character set of a file of bytes; TIDING.TXT is "
     "left as it is\n"},
    {"ANulAmongAHeadlinesBlanks",
     "01/01/2027\r\nNews \0 \r\nText\r\n/***/\r\n"s,
     {},
     Item("Text\r\n"),
     "fixed: TIDING.TXT:2:5: 2 blanks and 1 NUL byte removed from the end of the headline "
     "[trailing-blanks]\n"},
};

class Mends : public ::testing::TestWithParam<MendCase> {};

TEST_P(Mends, KeepEveryItemAndAgreeWithTheDiff) {
  const MendCase& mend = GetParam();
  std::vector<std::string> arguments = {"--fix"};
  arguments.insert(arguments.end(), mend.Arguments.begin(), mend.Arguments.end());
  CheckedRun fixed = RunCheckOn(mend.News, arguments);
  std::string after = mend.Fixed.value_or(mend.News);
  EXPECT_EQ(fixed.News, after) << fixed.Output.substr(0, 3000);
  EXPECT_NE(fixed.Output.find(mend.Said), std::string::npos) << fixed.Output.substr(0, 3000);
  EXPECT_EQ(fixed.Backup.has_value(), mend.Fixed.has_value());
  for (bool ansi : {false, true}) {
    TidingResult before = TidingOn(mend.News, ansi);
    TidingResult now = TidingOn(fixed.News, ansi);
    EXPECT_GE(now.WholeItems, before.WholeItems) << (ansi ? "ANSI" : "Wildcat!");
    EXPECT_TRUE(!before.Whole || now.Whole) << (ansi ? "ANSI" : "Wildcat!");
  }
  arguments[0] = "--diff";
  CheckedRun diffed = RunCheckOn(mend.News, arguments);
  EXPECT_EQ(diffed.ExitCode, mend.Fixed ? 1 : 0);
  // Where --fix leaves the file for a reason, the diff gives the same reason.
  constexpr std::string_view kLeft = "; TIDING.TXT is left as it is\n";
  if (mend.Said.ends_with(kLeft)) {
    std::string why = mend.Said.substr(0, mend.Said.size() - kLeft.size());
    EXPECT_EQ(diffed.Output, "tiding-check: " + why + "; --fix leaves it as it is\n");
  }
  arguments[0] = "--fix";
  CheckedRun again = RunCheckOn(fixed.News, arguments);
  EXPECT_EQ(again.News, fixed.News) << again.Output.substr(0, 3000);
  EXPECT_FALSE(again.Backup) << again.Output.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(Fix, Mends, ::testing::ValuesIn(kMendCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Code page 437 as boards use it in news text: box-drawing tables, file lists, block and shade
// art, accented words and signs.
const std::vector<std::string> kArtWords = {"\xDA\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xBF",
                                            "\xB3",
                                            "Area",
                                            "\xB3",
                                            "Files",
                                            "\xB3",
                                            "\xC3\xC4\xC4\xC5\xC4\xC4\xB4",
                                            "\xC0\xC4\xC4\xC1\xC4\xC4\xD9",
                                            "\xC9\xCD\xCD\xCD\xBB",
                                            "\xBA",
                                            "\xC8\xCD\xCD\xCD\xBC",
                                            "\xCC\xCD\xCE\xCD\xB9",
                                            "\xCB",
                                            "\xCA",
                                            "Uploads\xC4\xBF",
                                            "Total\xC4\xB4",
                                            "3",
                                            "areas",
                                            "\xC3\xB4",
                                            "DOORS.ZIP",
                                            "12k",
                                            "Files\xC4\xC4\xC4\xBF",
                                            "\xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB",
                                            "\xDC\xDC\xDF\xDF",
                                            "\xDD\xDE",
                                            "\xB1\xB2\xDB",
                                            "18\xF8" + std::string("C"),
                                            "2\xE3r",
                                            "x\xF2" + std::string("5"),
                                            "Files\xFAMail\xFA" + std::string("Doors"),
                                            "Games\xF9News",
                                            "\xA8Qu\x82?"};
// Accented words, in code page 437 and in Windows-1252.
const std::vector<std::pair<std::string, std::string>> kAccentedWords = {
    {"K\x94ln", "K\xF6ln"},
    {"M\x81nchen", "M\xFCnchen"},
    {"Caf\x82", "Caf\xE9"},
    {"cr\x88me", "cr\xEAme"},
    {"br\x96l\x82"
     "e",
     "br\xFBl\xE9"
     "e"},
    {"ni\xA4o", "ni\xF1o"},
    {"\x90t\x82", "\xC9t\xE9"}};

// The words as the body of an item, wrapped at blanks to lines of at most `width` bytes (a word
// that is longer has a line of its own).
std::string WrappedItem(const std::vector<std::string>& words, std::size_t width) {
  std::string body;
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      body += line + "\r\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return Item(body + line + "\r\n");
}

TEST(FixRun, Cp437ArtCutIntoLinesOfEveryWidthIsNeverAFindingNorChanged) {
  std::vector<std::string> words = kArtWords;
  for (const auto& [cp437, windows] : kAccentedWords) words.push_back(cp437);
  for (std::size_t width = 1; width <= 80; ++width) {
    std::string news = WrappedItem(words, width);
    SCOPED_TRACE("width " + std::to_string(width));
    CheckedRun checked = RunCheckOn(news, {});
    EXPECT_EQ(checked.Output.find("[utf-8]"), std::string::npos) << checked.Output;
    EXPECT_EQ(checked.Output.find("[windows-1252]"), std::string::npos) << checked.Output;
    for (const std::vector<std::string>& from : kEachFrom) {
      std::vector<std::string> arguments = FixFrom(from);
      CheckedRun fixed = RunCheckOn(news, arguments);
      EXPECT_EQ(fixed.News, news) << fixed.Output;
    }
  }
}

TEST(FixRun, TheSameWordsInUtf8AndWindows1252AreFoundAndMended) {
  std::vector<std::string> words = kArtWords;
  std::vector<std::string> cp437_words;
  std::vector<std::string> windows_words;
  for (const auto& [cp437, windows] : kAccentedWords) {
    words.push_back(cp437);
    cp437_words.push_back(cp437);
    windows_words.push_back(windows);
  }
  std::vector<std::string> utf8_words(words.size());
  std::transform(words.begin(), words.end(), utf8_words.begin(), Cp437ToUtf8);
  for (std::size_t width = 1; width <= 80; width += 7) {
    SCOPED_TRACE("width " + std::to_string(width));
    std::string utf8 = WrappedItem(utf8_words, width);
    EXPECT_NE(RunCheckOn(utf8, {}).Output.find("[utf-8]"), std::string::npos);
    // Wrapped in UTF-8, a line holds other bytes than in code page 437: the mend gives each
    // line's words back.
    std::string mended = RunCheckOn(utf8, {"--fix"}).News;
    std::vector<std::string> mended_words;
    std::string_view body = mended;
    body.remove_prefix(body.find("News\r\n") + 6);
    for (std::size_t at = 0; at < body.size();) {
      std::size_t end = std::min(body.find_first_of(" \r", at), body.size());
      if (end > at) mended_words.emplace_back(body.substr(at, end - at));
      at = end + (body.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    mended_words.pop_back();  // the end mark
    EXPECT_EQ(mended_words, words);

    std::string windows = WrappedItem(windows_words, width);
    CheckedRun checked = RunCheckOn(windows, {});
    std::size_t lines_with_words = 0;
    for (std::size_t at = 0; (at = checked.Output.find("[windows-1252]", at)) != std::string::npos;
         ++at) {
      ++lines_with_words;
    }
    EXPECT_EQ(lines_with_words,
              static_cast<std::size_t>(std::count(windows.begin(), windows.end(), '\n')) - 3)
        << checked.Output;
    CheckedRun converted = RunCheckOn(windows, {"--fix", "--from", "cp1252"});
    EXPECT_EQ(converted.News, WrappedItem(cp437_words, width)) << converted.Output;
    EXPECT_EQ(converted.Output.find(": warning:"), std::string::npos) << converted.Output;
  }
}

// A host that counts the opens of the news file.
class CountingHost final : public testing::MemoryHost {
 public:
  platform::Opened TryOpenForReading(std::string_view name) override {
    if (name == "TIDING.TXT") ++Opens;
    return MemoryHost::TryOpenForReading(name);
  }
  int Opens = 0;
};

// --fix reads the file to check it, then to mend it, checking and writing the mended bytes as
// it goes; --diff reads the mended bytes twice, to count each hunk's lines and to write them.
TEST(FixRun, TheFileIsReadTwiceToMendAndThriceForADiff) {
  for (const std::string& news : {Item("A\tb\r\n"), Item("Clean\r\n")}) {
    for (const char* option : {"--fix", "--diff"}) {
      CountingHost host;
      host.Files["TIDING.TXT"] = news;
      host.CommandLine = {option};
      check::RunCheck(host);
      bool mends = news.find('\t') != std::string::npos;
      int reads = std::string(option) == "--fix" ? 2 : mends ? 3 : 1;
      EXPECT_EQ(host.Opens, reads) << option << news;
    }
  }
}

// A host whose news file another program changes after --fix has read it the given number of
// times.
class ChangingHost final : public testing::MemoryHost {
 public:
  explicit ChangingHost(int reads) : reads_(reads) {}
  // Only opens of the news file count, for the name is compared before the counter is touched.
  // With reads_ at 1, the first open sees the old bytes and lowers it to 0; the second appends the
  // item before opening and so already reads the longer file. The counter then goes negative, so
  // the change happens once.
  platform::Opened TryOpenForReading(std::string_view name) override {
    if (name == "TIDING.TXT" && reads_-- == 0) Files["TIDING.TXT"] += "01-01\r\nLate\r\n/***/\r\n";
    return MemoryHost::TryOpenForReading(name);
  }

 private:
  int reads_;
};

TEST(FixRun, AFileChangedWhileItIsReadIsLeftAsItIsNow) {
  const std::string news = "01/01/2027\r\nNews\r\nA\tb\r\n/***/\r\n";
  // The check of the file as it is, then the mend, checked and written as it is read.
  for (int reads = 1; reads <= 1; ++reads) {
    ChangingHost host(reads);
    host.Files["TIDING.TXT"] = news;
    host.CommandLine = {"--fix"};
    EXPECT_EQ(check::RunCheck(host), 2) << reads;
    EXPECT_EQ(host.StandardError,
              "tiding-check: cannot replace TIDING.TXT: Changed while it was read; "
              "TIDING.TXT is left as it is now\n")
        << reads;
    EXPECT_EQ(host.Files["TIDING.TXT"], news + "01-01\r\nLate\r\n/***/\r\n") << reads;
    EXPECT_FALSE(host.Files.contains("TIDING.BAK")) << reads;
    EXPECT_EQ(host.Files.size(), 1U) << "no new file left";
  }
}

// The lines of a file as an editor shows them, each with its line end.
std::vector<std::string> EditorLinesOf(std::string_view bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
    if (end < bytes.size()) end += bytes.substr(end, 2) == "\r\n" ? 2 : 1;
    lines.emplace_back(bytes.substr(at, end - at));
    at = end;
  }
  return lines;
}

// For random and mutated news files: --fix never changes a file the checker finds clean, never
// gives a bulletin fewer whole items or stops where tiding wrote it whole, and a second --fix
// changes nothing; --diff says 1 exactly when --fix changes the file.
TEST(FixRun, Properties) {
  testing::NewsGenerator generator(22);
  int mended = 0;
  for (int round = 0; round < 300; ++round) {
    std::string news = generator.NewsFile();
    if (round % 2 == 1) news = generator.Mutated(news);
    std::string what = "round " + std::to_string(round);
    CheckedRun checked = RunCheckOn(news, {});
    for (const std::vector<std::string>& from : kEachFrom) {
      std::vector<std::string> arguments = FixFrom(from);
      CheckedRun fixed = RunCheckOn(news, arguments);
      if (checked.Output.find("no errors, no warnings") != std::string::npos && from.empty()) {
        EXPECT_EQ(fixed.News, news) << what;
      }
      for (bool ansi : {false, true}) {
        TidingResult before = TidingOn(news, ansi);
        TidingResult now = TidingOn(fixed.News, ansi);
        EXPECT_GE(now.WholeItems, before.WholeItems) << what << (ansi ? " ANSI" : " Wildcat!");
        EXPECT_TRUE(!before.Whole || now.Whole) << what << ": " << fixed.Output;
      }
      if (fixed.News != news) ++mended;
      // Every line the mend changed is in the "fixed:" report.
      std::vector<std::string> lines = EditorLinesOf(news);
      std::vector<std::string> fixed_lines = EditorLinesOf(fixed.News);
      if (news.find('\x1a') == std::string::npos &&
          check::JudgeFileStart(news).Encoding == check::FileEncoding::kBytes) {
        for (std::size_t line = 0; line < lines.size(); ++line) {
          if (line < fixed_lines.size() && lines[line] == fixed_lines[line]) continue;
          // The lines after the last item go in one fix, at the first of them.
          bool said = fixed.Output.find("fixed: TIDING.TXT:" + std::to_string(line + 1) + ":") !=
                          std::string::npos ||
                      (line >= fixed_lines.size() &&
                       fixed.Output.find("[after-last-item]\n") != std::string::npos);
          EXPECT_TRUE(said) << what << ", line " << line + 1 << ": " << fixed.Output;
        }
      }
      arguments[0] = "--diff";
      EXPECT_EQ(RunCheckOn(news, arguments).ExitCode, fixed.News != news ? 1 : 0) << what;
      arguments[0] = "--fix";
      CheckedRun again = RunCheckOn(fixed.News, arguments);
      EXPECT_EQ(again.News, fixed.News) << what << ": " << again.Output;
    }
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(mended, 10) << "the files give --fix something to do";
}

}  // namespace
}  // namespace tiding
