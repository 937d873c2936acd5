// tiding-check --fix and --diff in one process over files held in memory: news files as sysops'
// editors save them, one slip each, with the finding's place and code, the file after --fix byte
// for byte and the bulletin tiding then writes; code page 437 text that is left alone; and the
// properties of --fix over random and mutated news files.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "check/check_program.h"
#include "run/run_driver.h"
#include "support/memory_host.h"
#include "support/news_generator.h"
#include "support/piece_frame.h"

namespace tiding {
namespace {

using std::string_literals::operator""s;

struct CheckedRun {
  int ExitCode;
  std::string Output;
  std::string News;  // the news file after the run
  std::optional<std::string> Backup;
};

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

const std::string kItem = "07-03-2027\r\nA headline\r\nSome text\r\n/***/\r\n";

struct SlipCase {
  const char* Name;
  std::string News;
  std::string Finding;  // "LINE:COL: warning|error: ... [code]", its start and its code
  std::vector<std::string> FixArguments;
  std::optional<std::string> Fixed;  // the file after --fix; none when it is left as it is
  std::string Meant;                 // bytes the bulletin then holds
};

void PrintTo(const SlipCase& slip, std::ostream* out) { *out << slip.Name; }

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

TEST_P(MendedSlips, AreFoundAtTheirPlaceAndMendedWhereSure) {
  const SlipCase& slip = GetParam();
  // The finding: its start is enough of the message, its code the rest.
  std::string finding = slip.Finding;
  std::size_t code = finding.rfind(" [");
  std::string start = finding.substr(0, code);
  CheckedRun checked = RunCheckOn(slip.News, {});
  bool found = false;
  for (std::size_t at = 0; at < checked.Output.size();) {
    std::size_t end = std::min(checked.Output.find('\n', at), checked.Output.size());
    std::string line = checked.Output.substr(at, end - at);
    if (line.starts_with("TIDING.TXT:" + start) &&
        line.find(finding.substr(code)) != std::string::npos) {
      found = true;
    }
    at = end + 1;
  }
  EXPECT_TRUE(found) << checked.Output;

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
  EXPECT_EQ(fixed.Backup, slip.News);
  EXPECT_NE(fixed.Output.find("fixed: TIDING.TXT:"), std::string::npos) << fixed.Output;
  EXPECT_EQ(fixed.ExitCode, 0) << fixed.Output;
  std::optional<std::string> bulletin = BulletinOf(fixed.News);
  ASSERT_TRUE(bulletin) << "tiding stops on the mended file";
  EXPECT_NE(bulletin->find(slip.Meant), std::string::npos) << *bulletin;
  // --diff on the original shows the change; on the mended file nothing.
  EXPECT_EQ(RunCheckOn(slip.News, {"--diff"}).ExitCode, slip.FixArguments.empty() ? 1 : 0);
  EXPECT_EQ(RunCheckOn(fixed.News, {"--diff"}).ExitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Fix, MendedSlips, ::testing::ValuesIn(kSlips),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FixRun, Cp437TextIsNeitherReportedNorChanged) {
  const std::string news =
      "07-03-2027\r\nK\x94ln und M\x81nchen\r\n"
      "\xC9\xCD\xCD\xBB \xBA\xB0\xB1\xB2\xDB\xBA \xC8\xCD\xCD\xBC\r\n"
      "Caf\x82, cr\x88me br\x96l\x82\x65, \x84\x8E\x94\x99\x81\x9A\xE1 \xA4\xA5 18\xF8"
      "C 2\xE3r\r\n"
      "\x93\x94 \xAE\xAF \xC4\xC4\xC4 \xB3\r\n/***/\r\n";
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

// A host whose news file another program changes after --fix has read it the given number of
// times.
class ChangingHost final : public testing::MemoryHost {
 public:
  explicit ChangingHost(int reads) : reads_(reads) {}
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

// For random and mutated news files: --fix never changes a file the checker finds clean, never
// turns a file tiding converts into one it stops on, and a second --fix changes nothing.
TEST(FixRun, Properties) {
  testing::NewsGenerator generator(22);
  int mended = 0;
  for (int round = 0; round < 300; ++round) {
    std::string news = generator.NewsFile();
    if (round % 2 == 1) news = generator.Mutated(news);
    std::string what = "round " + std::to_string(round);
    CheckedRun checked = RunCheckOn(news, {});
    CheckedRun fixed = RunCheckOn(news, {"--fix"});
    if (checked.Output.find("no errors, no warnings") != std::string::npos) {
      EXPECT_EQ(fixed.News, news) << what;
    }
    if (BulletinOf(news)) {
      EXPECT_TRUE(BulletinOf(fixed.News)) << what << ": " << fixed.Output;
    }
    if (fixed.News != news) ++mended;
    CheckedRun again = RunCheckOn(fixed.News, {"--fix"});
    EXPECT_EQ(again.News, fixed.News) << what << ": " << again.Output;
  }
  EXPECT_GT(mended, 10) << "the files give --fix something to do";
}

}  // namespace
}  // namespace tiding
