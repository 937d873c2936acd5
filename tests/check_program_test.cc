// The built tiding-check, and the Windows build's under wine, on real files in a scratch
// directory: the report of a file with three mistakes, the exit codes, the default file, that it
// writes no file, and that a failed write to standard output is reported.
#include <gtest/gtest.h>

#include "support/eventually.h"
#include "support/news_generator.h"
#include "support/output_controls.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/tmux_pane.h"

namespace tiding {
namespace {

using testing::BuiltProgram;
using testing::ProgramResult;

// A file with three mistakes: a tab, an unknown month, and an empty line after the last item.
const std::string kThreeMistakes =
    "07-03-2027\r\nBoard news\r\nThe\tmodems are in.\r\n/***/\r\n"
    "12-3-2027\r\nMore news\r\nText.\r\n/***/\r\n\r\n";

const std::vector<std::string> kReport = {
    "TIDING.TXT:3:4: warning: a tab, which every terminal shows differently; tiding-check --fix "
    "writes blanks for it up to the next multiple of 8 columns [tab]",
    "TIDING.TXT:5:4: warning: bytes 4 and 5 of the date line, \"3-\", name no month from 01 to "
    "12; the item shows the month of the item before, March; write the month as two digits "
    "after the day, as in \"12-03-2027\" for 12 March [unknown-month]",
    "TIDING.TXT:9:1: error: Input past end of file: what follows the last end-mark line (one "
    "empty line) is taken for the start of another item, which the file does not hold; remove "
    "it [after-last-item] (tiding: Input past end of file at 2000:0040)",
    "TIDING.TXT: 1 error, 2 warnings; tiding stops at line 9 with \"Input past end of file\"",
};

// Splits at line feeds and drops them. Text after the last line feed is left out, so "a\nb" gives
// just "a", and empty output gives no lines.
std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The condition itself finds the next line feed and stores it in end; the step then moves start
  // one past it, so an empty line comes out as an empty string.
  for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(output.substr(start, end - start));
  }
  return lines;
}

// The tests that run against both builds. Each test gets a fresh fixture and so a scratch
// directory of its own; the tests below that are written with TEST use the native build alone.
class CheckProgram : public ::testing::TestWithParam<BuiltProgram> {
 protected:
  void SetUp() override {
    // Skipping here, before the test body, reports a build that cannot be run as skipped, with its
    // own reason, instead of as a failure.
    if (!GetParam().Missing.empty()) GTEST_SKIP() << GetParam().Missing;
  }

  // Runs the build under test inside the scratch directory, so relative names resolve there.
  // Without arguments the checker falls back on TIDING.TXT.
  ProgramResult Check(const std::vector<std::string>& arguments = {}) {
    return testing::RunBuiltIn(directory_.Path(), GetParam(), arguments);
  }

  testing::ScratchDirectory directory_;
};

TEST_P(CheckProgram, ReportsTheThreeMistakesOfTheDefaultFile) {
  directory_.Write("TIDING.TXT", kThreeMistakes);
  ProgramResult result = Check();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(Lines(result.StandardOutput), kReport);
  // The empty braces make a default directory iterator, which is the end of the range, so this
  // counts the entries: 1 is the news file the test itself wrote.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory_.Path()), {}), 1)
      << "the checker wrote a file";
}

// Keeps the README true to kReport: the command and the report must stand there as one unbroken
// piece of text.
TEST(CheckReadme, ShowsThisReport) {
  std::string readme = testing::ReadFile(testing::SourceFile("README.md"));
  std::string shown = "$ tiding-check\n";
  for (const std::string& line : kReport) shown += line + "\n";
  EXPECT_NE(readme.find(shown), std::string::npos);
  std::string news = kThreeMistakes;
  // A tab cannot be seen in the README, so it is shown there as a word. Each search starts again
  // from the front and ends because the replacement holds no tab.
  for (std::size_t tab; (tab = news.find('\t')) != std::string::npos;)
    news.replace(tab, 1, "<TAB>");
  // The README holds the example without carriage returns, so they are taken out before the
  // search.
  for (std::size_t end; (end = news.find('\r')) != std::string::npos;) news.erase(end, 1);
  // With the fences on both sides the code block must hold the example and nothing else.
  EXPECT_NE(readme.find("```\n" + news + "```\n"), std::string::npos) << news;
}

// What the README shows --fix make of the same file, mended in place with its backup.
TEST_P(CheckProgram, MendsTheDefaultFileAsTheReadmeShows) {
  directory_.Write("TIDING.TXT", kThreeMistakes);
  ProgramResult result = Check({"--fix"});
  // The unknown month is still in the file, but it is a warning, so the run counts as a success.
  EXPECT_EQ(result.ExitCode, 0);
  std::string readme = testing::ReadFile(testing::SourceFile("README.md"));
  std::string shown = "$ tiding-check --fix\n";
  // The expected text is built from the program's own output, so a change in what --fix prints
  // fails here until the README is changed as well.
  for (const std::string& line : Lines(result.StandardOutput)) shown += line + "\n";
  EXPECT_NE(readme.find("```\n" + shown + "```\n"), std::string::npos) << shown;
  EXPECT_EQ(directory_.Read("TIDING.BAK"), kThreeMistakes);
  // The tab after "The" stands at column 4 and becomes five blanks, up to column 8, and the empty
  // line after the last item is gone. The month "3-" is left alone: the mend does not touch it.
  EXPECT_EQ(directory_.Read("TIDING.TXT"),
            "07-03-2027\r\nBoard news\r\nThe     modems are in.\r\n/***/\r\n"
            "12-3-2027\r\nMore news\r\nText.\r\n/***/\r\n");
  EXPECT_EQ(Check({"--diff"}).ExitCode, 0) << "a second --fix would change nothing";
}

TEST_P(CheckProgram, ExitCodes) {
  directory_.Write("sound.txt", "07-03-2027\r\nBoard news\r\nText.\r\n/***/\r\n");
  directory_.Write("wide.txt",
                   "07-03-2027\r\nBoard news\r\n" + std::string(90, 'w') + "\r\n/***/\r\n");
  EXPECT_EQ(Check({"sound.txt"}).ExitCode, 0);
  // A line of 90 characters draws a warning, and a warning does not change the exit code; 1 is
  // kept for errors in the news and 2 for a run that could not do its work.
  EXPECT_EQ(Check({"wide.txt"}).ExitCode, 0) << "warnings alone";
  ProgramResult missing = Check({"missing.txt"});
  EXPECT_EQ(missing.ExitCode, 2);
  EXPECT_EQ(missing.StandardOutput, "");
  EXPECT_EQ(Check({"--style", "nonsense"}).ExitCode, 2);
  ProgramResult help = Check({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_TRUE(help.StandardOutput.starts_with("Usage: tiding-check")) << help.StandardOutput;
}

TEST_P(CheckProgram, AWriteToStandardOutputThatFailsIsReported) {
  directory_.Write("TIDING.TXT", kThreeMistakes);
  for (const testing::StandardOutputFault& fault : testing::kStandardOutputFaults) {
    // The short report is written at the end, the usage at once.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{}, {"--format", "json"}, {"--help"}}) {
      std::string what = fault.Redirection + " " + ::testing::PrintToString(arguments);
      ProgramResult result =
          testing::RunRedirectedIn(directory_.Path(), GetParam(), arguments, fault.Redirection);
      // The failed write outranks the result of the check: this file would give 1 and the usage 0,
      // yet both must give 2 when their text did not get out.
      EXPECT_EQ(result.ExitCode, 2) << what;
      // The text must be this line and nothing more. The words for the fault are asked of the
      // build, since the native and the Windows build may name the same fault differently.
      EXPECT_EQ(result.StandardOutput,
                "tiding-check: write error: " + fault.WordsOf(GetParam()) + "\n")
          << what;
    }
  }
  // Standard error fails too: the exit status alone tells.
  ProgramResult result =
      testing::RunRedirectedIn(directory_.Path(), GetParam(), {}, "> /dev/full 2> /dev/full");
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardOutput, "");
}

// A missing folder ends with the same exit code as a missing file.
TEST_P(CheckProgram, ADirectoryOnTheWayThatIsMissing) {
  ProgramResult result = Check({"no-such-folder/TIDING.TXT"});
  EXPECT_EQ(result.ExitCode, 2);
}

// Names that would act on a terminal, as a sysop's script might be given them: the text output
// shows them escaped, and the JSON output parses and gives the name back byte for byte.
TEST(CheckHostileNames, AreShownEscapedAndComeBackWholeFromTheJson) {
  if (!testing::HasCommand("python3")) GTEST_SKIP() << "python3 is not installed";
  // In turn: escape sequences that set the window title and clear the screen; the one-byte control
  // 9Bh and a control in UTF-8; a byte that is not valid UTF-8; and a right-to-left override with
  // a line separator. The second name is split after 9b because a hex escape takes in the hex
  // digits that follow it, and the 6 would become part of it.
  const std::string names[] = {"news\x1b]0;owned\x07\x1b[2J.txt",
                               "\x9b"
                               "6n\xC2\x9D.txt",
                               "M\xFCnchen.txt",
                               testing::RightToLeftOverride() + "txt.exe\xE2\x80\xA8"};
  for (const std::string& name : names) {
    testing::ScratchDirectory directory;
    directory.Write(name, kThreeMistakes);
    testing::BuiltProgram check = testing::NativeCompanion("tiding-check");
    // Colour is asked for outright, so the check for stray controls also covers the coloured form
    // of the report.
    ProgramResult text = testing::RunBuiltIn(directory.Path(), check, {"--color=always", name});
    EXPECT_EQ(text.ExitCode, 1);
    EXPECT_EQ(testing::FirstControlIn(text.StandardOutput), "");
    // The name must not add or swallow lines: the report is as long as the one for TIDING.TXT.
    EXPECT_EQ(Lines(text.StandardOutput).size(), kReport.size());
    // The JSON goes to a file of its own, which the Python script then opens, so it reaches the
    // parser without passing through a command line.
    ProgramResult json = testing::RunCommandIn(
        directory.Path(), {check.Command[0], "--format", "json", name}, directory / "out.json");
    EXPECT_EQ(json.ExitCode, 1);
    // Both names are turned back into bytes with os.fsencode before they are compared, because a
    // name with a byte such as FCh is not valid text. A failed assertion ends Python with an exit
    // code other than 0, and the line "parsed" is then missing.
    ProgramResult parsed = testing::RunCommandIn(
        directory.Path(),
        {"python3", "-c",
         "import json, os, sys\n"
         "report = json.load(open('out.json', encoding='utf-8'))\n"
         "assert os.fsencode(report['file']) == os.fsencode(sys.argv[1]), report['file']\n"
         "assert [f['line'] for f in report['findings']] == [3, 5, 9]\n"
         "print('parsed')",
         name});
    EXPECT_EQ(parsed.ExitCode, 0);
    EXPECT_EQ(parsed.StandardOutput, "parsed\n");
  }
}

// The smallest address space, to a mebibyte, in which a command gets through the news file of the
// directory with exit code 0 (at most 1 GiB).
std::uint64_t SmallestAddressSpace(const testing::ScratchDirectory& directory,
                                   const testing::BuiltProgram& program) {
  constexpr std::uint64_t kMebibyte = 1 << 20;
  // The upper bound is taken as enough without being tried, so 1 GiB is also the answer when no
  // smaller limit works.
  std::uint64_t enough = 1024 * kMebibyte;
  std::uint64_t too_little = 0;
  // Halves the span between a limit that failed and one that worked. From 1024 MiB the first try
  // is 512 MiB, and after ten runs the two are 1 MiB apart. A run that ends with another code than
  // 0, for whatever reason, counts as too little.
  while (enough - too_little > kMebibyte) {
    // Dividing and multiplying again rounds down to a whole mebibyte. The bounds are whole
    // mebibytes more than one apart, so the value tried lies strictly between them and the loop
    // must end.
    std::uint64_t tried = (too_little + enough) / 2 / kMebibyte * kMebibyte;
    ProgramResult result = testing::RunTidingIn(
        directory.Path(),
        {.Program = program, .Wrapper = {"prlimit", "--as=" + std::to_string(tried)}});
    (result.ExitCode == 0 ? enough : too_little) = tried;
  }
  return enough;
}

// The checker holds what tiding holds, an item, and little more: never the file.
TEST(CheckMemory, IsWhatTidingNeedsForTheFileAndAtMostEightMegabytesMore) {
  if (TIDING_SANITIZED) GTEST_SKIP() << "the sanitizers' runtime needs far more address space";
  if (!testing::HasCommand("prlimit")) GTEST_SKIP() << "prlimit is not installed";
  std::string ordinary;
  // Many small items, 64 MiB in total: a checker that kept the whole file would need far more than
  // the 8 MiB it is allowed beyond tiding.
  for (int item = 0; ordinary.size() < (std::size_t{64} << 20); ++item) {
    ordinary += "07-03-2027\r\nBoard news " + std::to_string(item) +
                "\r\nThe modems are in.\r\nNodes 3 and 4 answer.\r\n/***/\r\n";
  }
  // The opposite case, a single item of 999 lines of 32000 characters, about 32 MB. The summary
  // below expects one warning for each of these lines.
  std::string one_item = "01-01-2027\r\nOne item of a thousand long lines\r\n";
  for (int line = 0; line < 999; ++line) one_item += std::string(32000, 'x') + "\r\n";
  one_item += "/***/\r\n";
  const std::pair<std::string, std::string> files[] = {
      {ordinary, "TIDING.TXT: no errors, no warnings; tiding writes both bulletins\n"},
      {one_item, "TIDING.TXT: no errors, 999 warnings; tiding writes both bulletins\n"}};
  for (const auto& [news, summary] : files) {
    testing::ScratchDirectory directory;
    directory.Write("TIDING.TXT", news);
    // Measured afresh for each file, because what tiding needs depends on the size of the largest
    // item.
    std::uint64_t tidings = SmallestAddressSpace(directory, testing::NativeTiding());
    ProgramResult check = testing::RunTidingIn(
        directory.Path(), {.Program = testing::NativeCompanion("tiding-check"),
                           .Wrapper = {"prlimit", "--as=" + std::to_string(tidings + (8 << 20))}});
    EXPECT_EQ(check.ExitCode, 0) << check.StandardOutput;
    EXPECT_TRUE(check.StandardOutput.ends_with(summary)) << check.StandardOutput;
  }
}

// --fix mends a line at a time: it holds what the check holds, whatever the file's size.
TEST(CheckMemory, FixHoldsNoMoreThanTheCheck) {
  if (TIDING_SANITIZED) GTEST_SKIP() << "the sanitizers' runtime needs far more address space";
  if (!testing::HasCommand("prlimit")) GTEST_SKIP() << "prlimit is not installed";
  std::string news;
  // Each item has LF line ends and a tab, so there is something to mend from the first line of the
  // file to the last.
  for (int item = 0; news.size() < (std::size_t{64} << 20); ++item) {
    news += "07-03-2027\nBoard news " + std::to_string(item) +
            "\nThe\tmodems are in.\nNodes 3 and 4 answer.\n/***/\n";
  }
  testing::ScratchDirectory directory;
  directory.Write("TIDING.TXT", news);
  std::uint64_t tidings = SmallestAddressSpace(directory, testing::NativeTiding());
  ProgramResult fixed = testing::RunTidingIn(
      directory.Path(), {.Arguments = {"--fix"},
                         .Program = testing::NativeCompanion("tiding-check"),
                         .Wrapper = {"prlimit", "--as=" + std::to_string(tidings + (8 << 20))}});
  // The message is cut to 2000 characters so that a failure does not print a huge report.
  EXPECT_EQ(fixed.ExitCode, 0) << fixed.StandardOutput.substr(0, 2000);
  // The summary of a --fix run describes the file as mended: the tabs and LF line ends it started
  // with are no longer counted.
  EXPECT_TRUE(fixed.StandardOutput.ends_with(
      "TIDING.TXT: no errors, no warnings; tiding writes both bulletins\n"));
  // The backup must hold the original bytes in full, although the mend goes through the file a
  // line at a time.
  EXPECT_EQ(directory.Read("TIDING.BAK"), news);
  std::string mended = directory.Read("TIDING.TXT");
  EXPECT_TRUE(mended.starts_with(
      "07-03-2027\r\nBoard news 0\r\nThe     modems are in.\r\nNodes 3 and 4 answer.\r\n/***/\r\n"))
      << mended.substr(0, 100);
  // The beginning alone would not show that the mend reached the end of the file, so the rest is
  // searched for a tab that was left.
  EXPECT_EQ(mended.find('\t'), std::string::npos);
}

// A file saved as UTF-16 is one item to tiding's reader, which never ends: the check, the diff
// and the mend of it hold what tiding holds of an ordinary file, never the file.
TEST(CheckMemory, AFileSavedAsUtf16IsHeldNoMoreThanAnyOther) {
  if (TIDING_SANITIZED) GTEST_SKIP() << "the sanitizers' runtime needs far more address space";
  if (!testing::HasCommand("prlimit")) GTEST_SKIP() << "prlimit is not installed";
  std::string ordinary;
  // FF FE is the byte order mark of little-endian UTF-16.
  std::string utf16 = "\xFF\xFE";
  // The size is measured on the UTF-16 text, which takes two bytes for each character, so the
  // ordinary file ends up about half as large.
  for (int item = 0; utf16.size() < (std::size_t{64} << 20); ++item) {
    std::string text =
        "07-03-2027\r\nBoard news " + std::to_string(item) + "\r\nThe modems are in.\r\n/***/\r\n";
    ordinary += text;
    // The text is plain ASCII, so each character becomes its own byte followed by a zero byte.
    for (char byte : text) utf16 += {byte, '\0'};
  }
  testing::ScratchDirectory directory;
  // The limit is measured with the ordinary file, which tiding gets through; the UTF-16 file then
  // has to fit in that same limit.
  directory.Write("TIDING.TXT", ordinary);
  std::string limit =
      "--as=" +
      std::to_string(SmallestAddressSpace(directory, testing::NativeTiding()) + (8 << 20));
  // The plain check finds an error, --diff has mends to show, and --fix succeeds. It must come
  // last, since the comparison after the loop reads the file it leaves behind.
  const std::pair<std::vector<std::string>, int> runs[] = {
      {{}, 1}, {{"--diff"}, 1}, {{"--fix"}, 0}};
  for (const auto& [arguments, exit_code] : runs) {
    directory.Write("TIDING.TXT", utf16);
    // The output goes to a file in the scratch directory, because a diff of a file this size is
    // itself very large.
    ProgramResult result =
        testing::RunTidingIn(directory.Path(), {.Arguments = arguments,
                                                .Program = testing::NativeCompanion("tiding-check"),
                                                .Wrapper = {"prlimit", limit},
                                                .OutputFile = directory.Path() / "out.txt"});
    EXPECT_EQ(result.ExitCode, exit_code) << (arguments.empty() ? "the check" : arguments[0]);
  }
  // The mend gives back the ordinary text byte for byte, without the byte order mark or the zero
  // bytes.
  EXPECT_EQ(directory.Read("TIDING.TXT"), ordinary);
}

// The diff that --diff writes to a file applies with GNU patch and with git to give, byte for
// byte, what --fix writes: for news files of every slip it mends, among them a file saved as
// UTF-16, text past a 1Ah, and a last line without a line end.
TEST(CheckDiff, AppliesWithPatchAndGitToGiveWhatFixWrites) {
  if (!testing::HasCommand("patch") || !testing::HasCommand("git")) {
    GTEST_SKIP() << "patch or git is not installed";
  }
  // Kept as an array because the text holds a NUL: a string made from a plain pointer would end
  // there. The length passed below is the array's size less one, for the closing NUL. The literal
  // is split after 1a since the "a" of "after" is a hex digit and would join the escape.
  constexpr char kNulAndSub[] =
      "01/01/2027\r\nNews \0 \r\nText\r\n/***/\r\n   \x1a"
      "after\r\nmore";
  std::vector<std::string> files = {
      "01/01/2027\r\nCaf\xC3\xA9 \r\nA\tb\nc\r\n/***/\r\n\r\n",
      std::string(kNulAndSub, sizeof kNulAndSub - 1),
      "01/01/2027\r\nNews\r\nOne\r\nTwo\r\nThree\r\nFour\r\nFive\r\nSix\r\nSeven\r\nA\tb\r\n/***/"
      "\n",
      "\xEF\xBB\xBF"
      "01/01/2027\r\nNews\r\nM\xC3\xBCnchen\r\n/***/",
  };
  std::string utf16;
  // The three kinds of line end, CR, CR LF and LF, are mixed in one UTF-16 file.
  for (char byte : std::string("01/01/2027\rNews\r\nText\n/***/\r\n")) utf16 += {byte, '\0'};
  files.push_back("\xFF\xFE" + utf16);
  testing::NewsGenerator generator(30);
  // With the five files above this makes 45.
  for (int round = 0; round < 40; ++round) files.push_back(generator.Mutated(generator.NewsFile()));
  int applied = 0;
  for (std::size_t file = 0; file < files.size(); ++file) {
    const std::string& news = files[file];
    std::string what = "file " + std::to_string(file);
    testing::ScratchDirectory directory;
    directory.Write("TIDING.TXT", news);
    // The diff has to be made before --fix runs, while the file still holds the original text.
    ProgramResult diff = testing::RunCommandIn(
        directory.Path(), {testing::NativeCompanion("tiding-check").Command[0], "--diff"},
        directory / "mends.diff");
    // 0 means nothing to mend and 1 means a diff was written; 2 would mean the run itself failed,
    // and the comparisons below would say nothing.
    ASSERT_NE(diff.ExitCode, 2) << what;
    ProgramResult fixed = testing::RunBuiltIn(
        directory.Path(), testing::NativeCompanion("tiding-check"), {"--fix", "--no-backup"});
    std::string written = directory.Read("TIDING.TXT");
    // The exit code of --diff must foretell --fix: 1 exactly when --fix changes a byte.
    EXPECT_EQ(diff.ExitCode == 1, written != news) << what << ": " << fixed.StandardOutput;
    // With nothing to mend the diff must be empty, and there is nothing to hand to patch or git.
    if (diff.ExitCode == 0) {
      EXPECT_EQ(directory.Read("mends.diff"), "") << what;
      continue;
    }
    ++applied;
    // The original is put back before each tool, since the diff applies to that text and not to
    // what --fix or the other tool left.
    directory.Write("TIDING.TXT", news);
    // With -p0 the name in the header is taken as it stands, since the diff adds no leading folder
    // to it.
    ProgramResult patched =
        testing::RunCommandIn(directory.Path(), {"patch", "-p0", "-s", "-i", "mends.diff"});
    EXPECT_EQ(patched.ExitCode, 0) << what << ": " << patched.StandardOutput;
    EXPECT_EQ(directory.Read("TIDING.TXT"), written) << what;
    directory.Write("TIDING.TXT", news);
    // The mended lines end in CR LF, which git would otherwise remark on as trailing whitespace.
    ProgramResult git = testing::RunCommandIn(
        directory.Path(), {"git", "apply", "-p0", "--whitespace=nowarn", "mends.diff"});
    EXPECT_EQ(git.ExitCode, 0) << what << ": " << git.StandardOutput;
    EXPECT_EQ(directory.Read("TIDING.TXT"), written) << what;
  }
  // Guards against a test that passes without testing: more than ten files must have gone through
  // both tools.
  EXPECT_GT(applied, 10);
}

// A name with a blank, a quote or a control stands quoted in the diff's header, as GNU diff
// writes it, so that patch and git apply find the file; a plain one stands as it is.
TEST(CheckDiff, NamesTheFileSoThatPatchAndGitFindIt) {
  if (!testing::HasCommand("patch") || !testing::HasCommand("git")) {
    GTEST_SKIP() << "patch or git is not installed";
  }
  const std::string news = "01/01/2027\r\nNews  \r\nCaf\xC3\xA9\r\n/***/\r\n";
  // The name on disk, then the form expected in the header. A blank merely brings the quotes; a
  // quote or backslash gets a backslash before it; tab and line feed use their letter escapes, and
  // the escape character its octal number, 033.
  const std::pair<std::string, std::string> names[] = {
      {"news.txt", "news.txt"},
      {"my news.txt", R"("my news.txt")"},
      {R"("quoted" and back\slash)", R"("\"quoted\" and back\\slash")"},
      {"tab\tand\nline\x1b", R"("tab\tand\nline\033")"},
  };
  for (const auto& [name, header] : names) {
    testing::ScratchDirectory directory;
    directory.Write(name, news);
    ProgramResult diff = testing::RunCommandIn(
        directory.Path(), {testing::NativeCompanion("tiding-check").Command[0], "--diff", name},
        directory / "mends.diff");
    ASSERT_EQ(diff.ExitCode, 1) << name;
    // The line feed right after the name makes sure that nothing, such as a time, follows it in
    // the header.
    std::string named = "--- " + header;
    named += "\n+++ " + header + "\n";
    EXPECT_TRUE(directory.Read("mends.diff").starts_with(named)) << directory.Read("mends.diff");
    testing::RunBuiltIn(directory.Path(), testing::NativeCompanion("tiding-check"),
                        {"--fix", "--no-backup", name});
    std::string written = directory.Read(name);
    // If --fix changed nothing, the comparisons below would hold even for a tool that did nothing.
    ASSERT_NE(written, news) << name;
    for (const std::vector<std::string>& apply :
         {std::vector<std::string>{"patch", "-p0", "-s", "-i", "mends.diff"},
          std::vector<std::string>{"git", "apply", "-p0", "--whitespace=nowarn", "mends.diff"}}) {
      directory.Write(name, news);
      ProgramResult applied = testing::RunCommandIn(directory.Path(), apply);
      EXPECT_EQ(applied.ExitCode, 0) << name << ", " << apply[0] << ": " << applied.StandardOutput;
      EXPECT_EQ(directory.Read(name), written) << name << ", " << apply[0];
    }
  }
}

// On a real terminal the diff's lines show what callers see, and every control, tab, NUL and
// invisible character by its name: an escape in the file never acts, and the text "\x1B" in it
// stays text.
TEST(CheckDiff, OnATerminalShowsControlsByName) {
  if (!testing::HasCommand("tmux")) GTEST_SKIP() << "tmux is not installed";
  testing::ScratchDirectory directory;
  // An array again, for the NUL inside. It holds a real escape sequence that would clear the
  // screen and, right after it, the four characters \x1B as plain text, so the two can be told
  // apart in the output.
  constexpr char kNews[] =
      "01/01/2027\r\nNews\r\nA\tb \x1b[2J\\x1B\0 end\nCaf\xC3\xA9\r\n/***/\r\n";
  const std::string news(kNews, sizeof kNews - 1);
  directory.Write("TIDING.TXT", news);
  testing::TmuxPane pane(
      directory.Path(),
      testing::ShellQuote(testing::NativeCompanion("tiding-check").Command[0]) + " --diff");
  // The rows are read once the program has ended, so that the diff is complete on the screen.
  ASSERT_TRUE(testing::Eventually([&] { return pane.ExitStatus().has_value(); }));
  EXPECT_EQ(pane.ExitStatus(), 1);
  std::vector<std::string> rows = pane.Rows();
  // The line feed is named at the end of the row because this line ends in LF alone, which is one
  // of the things the diff mends.
  EXPECT_NE(
      std::find(rows.begin(), rows.end(),
                "-A\u27e8TAB\u27e9b \u27e8ESC\u27e9[2J\\x1B\u27e8NUL\u27e9 end\u27e8LF\u27e9"),
      rows.end())
      << testing::ShellQuote(rows[4]);
  // The two UTF-8 bytes of the accented letter, C3h and A9h, appear as the two characters they
  // stand for in code page 437. The mended line shows the letter itself.
  EXPECT_NE(std::find(rows.begin(), rows.end(), "-Caf\u251c\u2310"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "+Caf\u00e9"), rows.end());
  // --diff shows the mends and leaves the file as it was.
  EXPECT_EQ(directory.Read("TIDING.TXT"), news);
}

// The file an editor on Linux saves: one error that names its cause, and --fix mends it.
TEST_P(CheckProgram, AFileOfLfLineEndsIsOneErrorThatFixMends) {
  std::string news = kThreeMistakes;
  for (std::size_t cr; (cr = news.find('\r')) != std::string::npos;) news.erase(cr, 1);
  directory_.Write("TIDING.TXT", news);
  ProgramResult result = Check();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(Lines(result.StandardOutput),
            (std::vector<std::string>{
                "TIDING.TXT:1:1: error: Input past end of file: the lines end in LF alone, so "
                "tiding reads the whole file as one line and stops with \"Input past end of "
                "file\"; tiding-check --fix writes CR LF [lf-file] (tiding: Input past end of "
                "file at 2000:0040)",
                kReport[0],
                "TIDING.TXT: 1 error, 1 warning; tiding stops at line 1 with \"Input past end of "
                "file\""}));
  EXPECT_EQ(Check({"--fix"}).ExitCode, 0);
  // The same result as for the file with CR LF line ends: the mend brings both to one text.
  EXPECT_EQ(directory_.Read("TIDING.TXT"),
            "07-03-2027\r\nBoard news\r\nThe     modems are in.\r\n/***/\r\n"
            "12-3-2027\r\nMore news\r\nText.\r\n/***/\r\n");
}

// "-" is standard input, redirected from a file or a pipe.
TEST_P(CheckProgram, ADashReadsStandardInput) {
  directory_.Write("news.txt", kThreeMistakes);
  std::vector<std::string> report;
  report.reserve(kReport.size());
  // Puts "-" in place of the file name, which ends at the first colon: "TIDING.TXT:3:4: warning"
  // becomes "-:3:4: warning".
  for (const std::string& line : kReport) report.push_back("-" + line.substr(line.find(':')));
  ProgramResult redirected =
      testing::RunRedirectedIn(directory_.Path(), GetParam(), {"-"}, "< news.txt");
  EXPECT_EQ(redirected.ExitCode, 1);
  EXPECT_EQ(Lines(redirected.StandardOutput), report);
  // The last "sh" is the script's own name, $0. The words of the build's command follow as $1
  // onwards, and "$@" passes them on whole, so a command of several words works and needs no
  // quoting.
  std::vector<std::string> command = {"sh", "-c", "cat news.txt | \"$@\" -", "sh"};
  command.insert(command.end(), GetParam().Command.begin(), GetParam().Command.end());
  // The shell is started directly here, so its output is put through AsNativeText to let both
  // builds be held to the same report. The exit code of a pipe is that of its last command, the
  // checker.
  ProgramResult piped =
      testing::AsNativeText(GetParam(), testing::RunCommandIn(directory_.Path(), command));
  EXPECT_EQ(piped.ExitCode, 1);
  EXPECT_EQ(Lines(piped.StandardOutput), report);
}

// Runs the fixture's tests once for each build. The build's name becomes part of the test name, so
// it must be unique and made of characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Builds, CheckProgram,
                         ::testing::Values(testing::NativeCompanion("tiding-check"),
                                           testing::WindowsCompanion("tiding-check")),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace tiding
