// The Windows build's tiding.exe, run under wine, against the program built here: byte for byte
// the same bulletins, the same redirected console lines and the same exit codes, on the example
// and on a table of edge cases; the real faults that wine can bring about; and the companions
// in a real console, wine's cmd in tmux, under the code pages that chcp sets. Skipped where the
// Windows build or wine is missing, except where CI runs (CI=true): there a missing Windows build
// fails, so that a CI run that builds it after the suite, or not at all, cannot stop comparing
// the two hosts unseen.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include <gtest/gtest.h>

#include "base/cp437.h"
#include "platform/console_pager.h"
#include "support/eventually.h"
#include "support/reports.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/styles.h"
#include "support/tmux_pane.h"

namespace tiding {
namespace {

using testing::ProgramResult;
using testing::ScratchDirectory;
using testing::Style;

std::string Repeat(const std::string& text, int count) {
  std::string repeated;
  for (int time = 0; time < count; ++time) repeated += text;
  return repeated;
}

const std::string kItem = "07-03-2027\r\nA headline\r\nSome text\r\n/***/\r\n";

struct NewsCase {
  std::string Name;
  std::string News;  // the news file, or no file at all when this is "none"
};

std::vector<NewsCase> NewsCases() {
  std::string body_lines = Repeat("text\r\n", 999);
  return {
      {"Example", testing::ReadFile(testing::SourceFile("examples/TIDING.TXT"))},
      {"Missing", "none"},
      {"Empty", ""},
      {"OnlyAnEndOfFileByte", "\x1a"},
      {"LinesEndingInCrAlone", "01-02\rHeadline\rtext\r/***/\r"},
      {"LinesEndingInLfAlone", "01-02\nHeadline\ntext\n/***/\n"},
      {"LfCrInsideALine", "01-02\r\nHead\n\rline\r\ntext\r\r\n/***/"},
      {"NulBytes", std::string("01-02\r\nHe\0ad\r\n/*\0**/\r\n", 22)},
      {"EndOfFileByteInside", kItem + "\x1a" + kItem},
      {"EndOfFileByteInsideAnItem", "01-02\r\nHeadline\r\ntext\x1a/***/\r\n"},
      {"BlankLineAfterTheLastItem", kItem + "\r\n"},
      {"EndsInsideAnItem", kItem + "01-04\r\nSecond\r\nno end mark\r\n"},
      {"CarriedAndUnknownMonths", "01-05\r\nMay\r\n/***/\r\n02-13\r\nStill May\r\n/***/\r\n"},
      {"LongHeadlineCut", "01-09\r\n" + std::string(72, 'h') + "\r\n/***/\r\n"},
      {"NegativeTail",
       kItem + "01-09\r\n" + std::string(60, 'h') + std::string(12, ' ') + "\r\n/***/\r\n"},
      {"BoxWidthOverflow", kItem + "01-09\r\n" + std::string(32752, 'h') + "\r\n/***/\r\n"},
      {"LineOf32763Bytes", "01-01\r\nH\r\n" + std::string(32763, 'b') + "\r\n/***/\r\n"},
      {"LineOf32764Bytes", "01-01\r\nH\r\n" + std::string(32764, 'b') + "\r\n/***/\r\n"},
      {"LineOf32766Bytes", "01-01\r\nH\r\n" + std::string(32766, 'b') + "\r\n/***/\r\n"},
      {"LineOf32767Bytes", "01-01\r\nH\r\n" + std::string(32767, 'b') + "\r\n/***/\r\n"},
      {"ItemOf1000BodyLines", "01-01\r\nH\r\n" + body_lines + "/***/\r\n"},
      {"ItemOf1001BodyLines", "01-01\r\nH\r\n" + body_lines + "text\r\n/***/\r\n"},
      {"ManyBlocks", Repeat(kItem, 3000)},
      {"CodePage437AndEscapes", "01-01\r\n\xC9\xCD\xBB \x1b[5m\r\n\x80\xFF@0C@\r\n/***/\r\n"},
  };
}

struct Outcome {
  int ExitCode;
  std::string Output;
  std::string Bulletin;  // "none" when there is none
};

Outcome RunIn(const testing::BuiltProgram& program, const NewsCase& news,
              const std::vector<std::string>& arguments, const std::string& bulletin) {
  ScratchDirectory directory;
  if (news.News != "none") directory.Write("TIDING.TXT", news.News);
  ProgramResult result =
      testing::RunTidingIn(directory.Path(), {.Arguments = arguments, .Program = program});
  return {result.ExitCode, result.StandardOutput,
          directory.Holds(bulletin) ? directory.Read(bulletin) : "none"};
}

bool InContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

TEST(WindowsBuildPresence, EveryProgramIsBuiltWhereCIRuns) {
  for (const char* name : {"tiding", "tiding-check", "tiding-show"}) {
    std::string missing = testing::WindowsCompanion(name).Missing;
    if (missing.empty()) continue;
    if (!InContinuousIntegration()) GTEST_SKIP() << missing;
    ADD_FAILURE() << missing << ", and CI=true: the program suite runs after the Windows build";
  }
}

class WindowsBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string& missing = testing::WindowsTiding().Missing;
    if (missing.empty()) return;
    if (InContinuousIntegration()) FAIL() << missing << ", and CI=true";
    GTEST_SKIP() << missing;
  }
};

TEST_F(WindowsBuild, WritesWhatTheLinuxBuildWrites) {
  int compared = 0;
  for (const NewsCase& news : NewsCases()) {
    // Both styles, and an argument of blanks alone.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"x"},
          std::vector<std::string>{"  "}}) {
      std::string bulletin =
          arguments == std::vector<std::string>{"x"} ? "tiding.ans" : "newsltr.bbs";
      Outcome linux_run = RunIn(testing::NativeTiding(), news, arguments, bulletin);
      Outcome windows_run = RunIn(testing::WindowsTiding(), news, arguments, bulletin);
      std::string what = news.Name + (arguments.empty() ? "" : ", argument '" + arguments[0] + "'");
      EXPECT_EQ(windows_run.ExitCode, linux_run.ExitCode) << what;
      EXPECT_EQ(windows_run.Output, linux_run.Output) << what;
      EXPECT_TRUE(windows_run.Bulletin == linux_run.Bulletin)
          << what << ": the bulletins differ (" << windows_run.Bulletin.size() << " and "
          << linux_run.Bulletin.size() << " bytes)";
      ++compared;
    }
  }
  EXPECT_EQ(compared, 72);
}

TEST_F(WindowsBuild, TheExampleGivesTheReviewedBulletins) {
  for (const Style& style : testing::kStyles) {
    Outcome run = RunIn(testing::WindowsTiding(), NewsCases()[0], style.Arguments, style.Bulletin);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Bulletin,
              testing::ReadFile(testing::SourceFile("tests/golden/" + style.Bulletin)));
  }
}

TEST_F(WindowsBuild, ADirectoryNamedLikeTheBulletin) {
  for (const Style& style : testing::kStyles) {
    ScratchDirectory directory;
    directory.Write("TIDING.TXT", kItem);
    std::filesystem::create_directory(directory / style.Bulletin);
    ProgramResult result = testing::RunTidingIn(
        directory.Path(), {.Arguments = style.Arguments, .Program = testing::WindowsTiding()});
    EXPECT_EQ(result.ExitCode, 255);
    EXPECT_EQ(testing::ReportTexts(result.StandardOutput),
              std::vector<std::string>{"Path/File access error"});
    EXPECT_TRUE(std::filesystem::is_empty(directory / style.Bulletin));
  }
}

TEST_F(WindowsBuild, ABulletinHeldOpenAgainstWritingIsLeftAlone) {
  // Another program holds the bulletin open, letting others read it but not write it.
  ScratchDirectory directory;
  directory.Write("TIDING.TXT", kItem);
  directory.Write("newsltr.bbs", "the bulletin the board shows");
  testing::RunningProgram holder(directory.Path(), {TIDING_WINE_RUN, TIDING_WINDOWS_HOLD_FILE,
                                                    "newsltr.bbs", "held", "release"});
  ASSERT_TRUE(testing::Eventually([&] { return directory.Holds("held"); }));
  ProgramResult result =
      testing::RunTidingIn(directory.Path(), {.Program = testing::WindowsTiding()});
  directory.Write("release", "");
  EXPECT_EQ(holder.Finish().ExitCode, 0);
  EXPECT_EQ(result.ExitCode, 255);
  EXPECT_EQ(testing::ReportTexts(result.StandardOutput),
            std::vector<std::string>{"Permission denied"});
  EXPECT_EQ(directory.Read("newsltr.bbs"), "the bulletin the board shows");
}

TEST_F(WindowsBuild, AFullDiskOnAWineDrive) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small disk";
  // A drive letter of wine's mapped to a small tmpfs, which the bulletin does not fit.
  ScratchDirectory directory;
  std::filesystem::create_directory(directory / "disk");
  std::string disk = (directory / "disk").string();
  ASSERT_EQ(testing::RunCommandIn("/", {"mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", disk})
                .ExitCode,
            0);
  std::string news = Repeat(
      "12-06-2027\r\nA headline of about thirty bytes\r\nA line of text that fills some of the "
      "item.\r\nAnd one more line.\r\n/***/\r\n",
      200);
  directory.Write("disk/TIDING.TXT", news);
  std::string drive = std::string(TIDING_WINE_PREFIX) + "/dosdevices/t:";
  std::filesystem::remove(drive);
  std::filesystem::create_directory_symlink(disk, drive);
  ProgramResult result = testing::RunCommandIn(
      directory.Path(),
      {TIDING_WINE_RUN, "cmd", "/c", "t: & cd \\ & Z:" + testing::WindowsTiding().Command.back()});
  std::string bulletin = directory.Read("disk/newsltr.bbs");
  std::filesystem::remove(drive);
  testing::RunCommandIn("/", {"umount", disk});

  Outcome whole = RunIn(testing::NativeTiding(), {"", news}, {}, "newsltr.bbs");
  ASSERT_GT(whole.Bulletin.size(), bulletin.size());
  EXPECT_EQ(testing::ReportTexts(result.StandardOutput), std::vector<std::string>{"Disk full"})
      << result.StandardOutput;
  EXPECT_EQ(bulletin, whole.Bulletin.substr(0, bulletin.size())) << "a prefix of the bulletin";
  EXPECT_GT(bulletin.size(), 0U);
}

// The companions in a real console: wine's cmd in a tmux pane. console_state notes the console's
// code page, modes and attribute before and after the commands.
class WindowsConsole : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!testing::HasCommand("tmux")) GTEST_SKIP() << "tmux is not installed";
    if (!testing::WindowsTiding().Missing.empty()) GTEST_SKIP() << testing::WindowsTiding().Missing;
    if (!std::filesystem::exists(TIDING_WINDOWS_CONSOLE_STATE)) {
      GTEST_SKIP() << TIDING_WINDOWS_CONSOLE_STATE << " is not built";
    }
    std::filesystem::copy_file(testing::SourceFile("tests/golden/newsltr.bbs"),
                               directory_ / "newsltr.bbs");
  }

 public:
  // The path as wine's programs name it.
  static std::string WindowsPath(const std::filesystem::path& path) {
    std::string windows = "Z:" + path.string();
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
  }
  static std::string Program(const std::string& name) {
    return WindowsPath(std::filesystem::path(TIDING_WINDOWS_BUILD) / (name + ".exe"));
  }

 protected:
  // Starts a program of the Windows build with its arguments in cmd, under the test's code page
  // and after the settings, in a pane of the size; console_state runs it.
  std::unique_ptr<testing::TmuxPane> StartInCmd(const std::string& program,
                                                const std::string& arguments, int columns, int rows,
                                                const std::string& settings = "") {
    for (const char* left : {"exit-status", "states"}) std::filesystem::remove(directory_ / left);
    std::string line = "chcp " + std::to_string(GetParam()) + " > nul& " + settings +
                       WindowsPath(TIDING_WINDOWS_CONSOLE_STATE) + " states " + Program(program) +
                       " " + arguments;
    return std::make_unique<testing::TmuxPane>(
        directory_.Path(),
        testing::ShellQuote(TIDING_WINE_RUN) + " cmd /c " + testing::ShellQuote(line), columns,
        rows);
  }
  // Lines of a batch file, run by cmd under the test's code page, waiting for its end.
  std::unique_ptr<testing::TmuxPane> Batch(const std::vector<std::string>& lines, int columns,
                                           int rows) {
    std::string batch = "@chcp " + std::to_string(GetParam()) + " > nul\r\n";
    for (const std::string& line : lines) batch += "@" + line + "\r\n";
    // cmd reads a batch file in the code page it starts with: "ü" is 81h in 437 and 850.
    for (std::size_t at; (at = batch.find("ü")) != std::string::npos;) batch.replace(at, 2, "\x81");
    directory_.Write("run.bat", batch);
    std::filesystem::remove(directory_ / "exit-status");
    auto pane = std::make_unique<testing::TmuxPane>(
        directory_.Path(), testing::ShellQuote(TIDING_WINE_RUN) + " cmd /c run.bat", columns, rows);
    EXPECT_TRUE(Ends(*pane));
    return pane;
  }
  // The same, waiting for its end.
  std::unique_ptr<testing::TmuxPane> InCmd(const std::string& program, const std::string& arguments,
                                           int columns, int rows,
                                           const std::string& settings = "") {
    std::unique_ptr<testing::TmuxPane> pane =
        StartInCmd(program, arguments, columns, rows, settings);
    EXPECT_TRUE(Ends(*pane));
    return pane;
  }
  // Wine hands a key over to a program in cmd only seconds after it was typed.
  static bool Ends(testing::TmuxPane& pane) {
    return testing::Eventually([&] { return pane.ExitStatus().has_value(); },
                               std::chrono::seconds(40));
  }
  static bool Shows(const std::function<bool()>& condition) {
    return testing::Eventually(condition, std::chrono::seconds(40));
  }

  // The console as the program found it, its code page the test's; gives the program's exit
  // code as console_state noted it.
  std::string ExpectTheConsoleAsItWas(const std::string& what) {
    std::istringstream states(directory_.Read("states"));
    std::string before;
    std::string after;
    std::string exit_code;
    for (std::string* line : {&before, &after, &exit_code}) {
      std::getline(states, *line);
      if (line->ends_with('\r')) line->pop_back();  // written as a Windows text
    }
    EXPECT_NE(before.find("code page " + std::to_string(GetParam()) + ","), std::string::npos)
        << what << ": " << before;
    EXPECT_EQ(after, before) << what;
    return exit_code;
  }

  testing::ScratchDirectory directory_;
};

// The console's plain colours, light grey on black, are the terminal's own in wine's console.
int Plain(int colour) {
  if (colour == 39) return 37;
  if (colour == 49) return 40;
  return colour;
}

TEST_P(WindowsConsole, TheExampleShowsInItsGlyphsAndColours) {
  // What the program built here shows on a terminal, cell by cell.
  testing::ProgramResult native =
      testing::RunBuiltIn(directory_.Path(), testing::NativeCompanion("tiding-show"),
                          {"newsltr.bbs", "--color", "always"});
  testing::ScreenRows expected = testing::ParseSgrRows(native.StandardOutput);
  expected.pop_back();  // after the last LF
  ASSERT_GT(expected.size(), 60U);
  // The colours as the console's attributes, on a console of the callers' 80 columns.
  std::unique_ptr<testing::TmuxPane> pane = InCmd("tiding-show", "newsltr.bbs", 80, 72);
  testing::ScreenRows cells = pane->Cells();
  ASSERT_GE(cells.size(), expected.size());
  for (std::size_t row = 0; row < expected.size(); ++row) {
    ASSERT_GE(cells[row].size(), expected[row].size()) << "row " << row + 1;
    for (std::size_t column = 0; column < expected[row].size(); ++column) {
      const testing::ScreenCell& shown = cells[row][column];
      const testing::ScreenCell& meant = expected[row][column];
      std::string where =
          "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
      ASSERT_EQ(shown.Glyph, meant.Glyph) << where;
      // A blank shows no foreground.
      if (meant.Glyph != " ") {
        EXPECT_EQ(Plain(ShownForeground(shown)), Plain(ShownForeground(meant))) << where;
      }
      EXPECT_EQ(Plain(shown.Background), Plain(meant.Background)) << where;
    }
  }
  EXPECT_EQ(ExpectTheConsoleAsItWas("the example"), "exit code 0");
}

TEST_P(WindowsConsole, TheCheckerQuotesTextAndNamesAsTheyAre) {
  std::filesystem::create_directory(directory_ / "Nachrichtenü");
  directory_.Write("Nachrichtenü/TIDING.TXT",
                   "07-03-2027\r\nBoard news\r\nThe Café is open.\r\n/***/\r\n");
  const std::string warning_line =
      "Nachrichtenü\\TIDING.TXT:3:8: warning: UTF-8 text: \"é\" shows on the board as \"├⌐\"; "
      "tiding-check --fix writes it in code page 437 [utf-8]";
  std::unique_ptr<testing::TmuxPane> pane =
      InCmd("tiding-check", "Nachrichtenü\\TIDING.TXT", 200, 10);
  EXPECT_EQ(pane->Rows()[0], warning_line);
  EXPECT_EQ(ExpectTheConsoleAsItWas("the checker"), "exit code 0");

  // On a console of other colours, the attributes keep them where the text has none of its own.
  pane = InCmd("tiding-check", "Nachrichtenü\\TIDING.TXT", 200, 10, "color 1F& ");
  std::vector<testing::ScreenCell> row = pane->Cells()[0];
  ASSERT_EQ(testing::TextOf(row), warning_line);
  // The column of "warning": "ü" takes two bytes.
  int warning = static_cast<int>(warning_line.find("warning"));
  for (int column = 1; column <= static_cast<int>(row.size()); ++column) {
    const testing::ScreenCell& cell = row[static_cast<std::size_t>(column) - 1];
    bool in_warning = column >= warning && column < warning + 8;  // "warning:"
    EXPECT_EQ(ShownForeground(cell), in_warning ? 95 : 97) << "column " << column;
    EXPECT_EQ(cell.Background, 44) << "column " << column;
  }
  EXPECT_EQ(ExpectTheConsoleAsItWas("the checker on colours of the console's own"), "exit code 0");
}

// Code page 850 has no box-drawing characters of single and double lines: the double-line ones
// stand for them.
std::string AsCodePageShowsIt(std::string row, int code_page) {
  if (code_page != 850) return row;
  for (auto [mixed, written] :
       {std::pair{"╓", "╔"}, {"╖", "╗"}, {"╙", "╚"}, {"╜", "╝"}, {"╟", "╠"}, {"╢", "╣"}}) {
    for (std::size_t at; (at = row.find(mixed)) != std::string::npos;) {
      row.replace(at, std::string_view(mixed).size(), written);
    }
  }
  return row;
}

// The rows of the example as the program built here shows them, without colour, as a console
// of the code page shows them.
std::vector<std::string> ExampleRowsIn(const std::filesystem::path& directory, int code_page) {
  std::istringstream text(testing::RunBuiltIn(directory, testing::NativeCompanion("tiding-show"),
                                              {"newsltr.bbs", "--color", "never"})
                              .StandardOutput);
  std::vector<std::string> rows;
  for (std::string row; std::getline(text, row);) {
    rows.push_back(AsCodePageShowsIt(row.substr(0, row.find_last_not_of(' ') + 1), code_page));
  }
  return rows;
}

// A log that a batch file writes, as `type` shows it in the console: the console's code page,
// CR LF line ends, no escape; names as they are in the findings, double-quoted in a command.
TEST_P(WindowsConsole, ALogIsWrittenInTheConsolesCodePage) {
  std::filesystem::create_directory(directory_ / "Nachrichten München");
  directory_.Write("Nachrichten München/TIDING.TXT",
                   "07-03-2027\r\nBoard news\r\nThe Café is open.\r\n/***/\r\n");
  directory_.Write("Nachrichten München/notes.txt", "just some text\r\n");
  std::string program = Program("tiding-check");
  std::unique_ptr<testing::TmuxPane> pane =
      Batch({program + " \"Nachrichten München\\TIDING.TXT\" > CHECK.LOG 2>&1", "type CHECK.LOG",
             Program("tiding-show") + " \"Nachrichten München\\notes.txt\""},
            200, 10);
  // Code page 850 has no "⌐".
  std::string shown_as = GetParam() == 850 ? "├?" : "├⌐";
  bool utf8 = GetParam() == 65001;
  std::vector<std::string> rows = pane->Rows();
  ASSERT_GE(rows.size(), 3U);
  EXPECT_EQ(rows[0],
            "Nachrichten München\\TIDING.TXT:3:8: warning: UTF-8 text: \"é\" shows on "
            "the board as \"" +
                shown_as + "\"; tiding-check --fix writes it in code page 437 [utf-8]");
  EXPECT_EQ(rows[1],
            "Nachrichten München\\TIDING.TXT: no errors, 1 warning; tiding writes both bulletins");
  EXPECT_EQ(rows[2],
            "tiding-show: \"Nachrichten München\\notes.txt\" is no bulletin, and tiding "
            "stops on it as a news file (tiding-check \"Nachrichten München\\notes.txt\" "
            "says where): Input past end of file");

  std::string log = directory_.Read("CHECK.LOG");
  // "ü" is 81h in both code pages, "├" C3h, and "⌐" A9h in code page 437.
  EXPECT_NE(log.find(utf8 ? "Nachrichten München\\TIDING.TXT:3:8:"
                          : "Nachrichten M\x81nchen\\TIDING.TXT:3:8:"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(utf8                ? "\"├⌐\""
                     : GetParam() == 850 ? "\"\xC3?\""
                                         : "\"\xC3\xA9\""),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  for (std::size_t at = log.find('\n'); at != std::string::npos; at = log.find('\n', at + 1)) {
    EXPECT_EQ(log[at - 1], '\r') << "at byte " << at;
  }
  EXPECT_TRUE(log.ends_with("\r\n"));
}

// The bulletin that tiding-show writes to a file shows in the console with the glyphs that the
// console run shows, and under code page 850 with its stated replacements.
TEST_P(WindowsConsole, TheBulletinInAFileShowsAsInTheConsole) {
  std::vector<std::string> expected = ExampleRowsIn(directory_.Path(), GetParam());
  ASSERT_GT(expected.size(), 60U);
  int rows = static_cast<int>(expected.size()) + 2;
  std::unique_ptr<testing::TmuxPane> pane =
      Batch({Program("tiding-show") + " newsltr.bbs > SHOW.LOG", "type SHOW.LOG"}, 80, rows);
  std::vector<std::string> shown = pane->Rows();
  if (GetParam() == 65001) {
    // Wine's type cuts UTF-8 characters where its reads end: the file itself is compared.
    shown.clear();
    std::istringstream lines(directory_.Read("SHOW.LOG"));
    for (std::string line; std::getline(lines, line);) {
      if (line.ends_with('\r')) line.pop_back();
      shown.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
  }
  shown.resize(expected.size());
  EXPECT_EQ(shown, expected);
  std::string log = directory_.Read("SHOW.LOG");
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  EXPECT_EQ(log.find("\xE2\x95") == std::string::npos, GetParam() != 65001) << "UTF-8";

  // --utf-8 for a tool that wants it, and --color=always for its escapes.
  Batch({Program("tiding-show") + " newsltr.bbs --utf-8 --color=always > SHOW.LOG"}, 80, 25);
  log = directory_.Read("SHOW.LOG");
  EXPECT_NE(log.find("╓───"), std::string::npos);
  EXPECT_NE(log.find("\x1b["), std::string::npos);
}

// /? is the help on Windows, and -h on both hosts.
TEST_P(WindowsConsole, TheHelpForSlashQuestionMarkAndDashH) {
  for (std::string program : {"tiding-check", "tiding-show"}) {
    for (std::string word : {"/?", "-h"}) {
      std::unique_ptr<testing::TmuxPane> pane = InCmd(program, word, 80, 50);
      EXPECT_EQ(pane->Rows()[0], "Usage: " + program + " [OPTION]... [FILE]") << word;
      EXPECT_TRUE(pane->ShowsText("/?, -h, --help")) << word;
      EXPECT_EQ(ExpectTheConsoleAsItWas(word), "exit code 0") << program << " " << word;
    }
    std::unique_ptr<testing::TmuxPane> pane = InCmd(program, "/news/TIDING.TXT", 80, 25);
    EXPECT_EQ(pane->Rows()[0], program + ": cannot read /news/TIDING.TXT: Path not found");
    EXPECT_EQ(ExpectTheConsoleAsItWas("a path"), "exit code 0x2");
    pane = InCmd(program, "-?", 80, 25);
    EXPECT_EQ(pane->Rows()[0], program + ": unknown option '-?'");
    EXPECT_EQ(pane->Rows()[1], "Type " + program + " /? for more.");
    EXPECT_EQ(ExpectTheConsoleAsItWas("an unknown option"), "exit code 0x2");
  }
}

// The help of each companion in a console of 80 columns: every line on a row of its own, none
// wrapped onto the next.
TEST_P(WindowsConsole, TheHelpFitsAConsoleOf80Columns) {
  for (const char* program : {"tiding-check", "tiding-show"}) {
    std::istringstream redirected(
        testing::RunBuiltIn(directory_.Path(), testing::WindowsCompanion(program), {"--help"})
            .StandardOutput);
    std::vector<std::string> lines;
    for (std::string line; std::getline(redirected, line);) {
      if (line.ends_with('\r')) line.pop_back();
      lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    ASSERT_GT(lines.size(), 10U) << program;
    std::unique_ptr<testing::TmuxPane> pane = InCmd(program, "--help", 80, 50);
    std::vector<std::string> rows = pane->Rows();
    ASSERT_GE(rows.size(), lines.size()) << program;
    for (std::size_t row = 0; row < lines.size(); ++row) {
      EXPECT_EQ(rows[row].substr(0, rows[row].find_last_not_of(' ') + 1), lines[row])
          << program << ", row " << row + 1;
    }
    EXPECT_EQ(ExpectTheConsoleAsItWas(program), "exit code 0") << program;
  }
}

// Paging in the console: every test types keys, which wine hands over seconds late.
class WindowsConsolePager : public WindowsConsole {
 protected:
  // The rows of the example as the program built here shows them, without colour.
  // The console itself shows every glyph, whatever its code page.
  std::vector<std::string> ExampleRows() { return ExampleRowsIn(directory_.Path(), 437); }

  // Rows first to last (from 1) of the example, then the bottom row.
  static std::vector<std::string> Screen(const std::vector<std::string>& example, int first,
                                         int last, const std::string& bottom) {
    std::vector<std::string> rows(example.begin() + first - 1, example.begin() + last);
    rows.push_back(bottom);
    return rows;
  }
};

TEST_P(WindowsConsolePager, PagesATallBulletinAScreenAtATime) {
  const std::string prompt(platform::kPagerPrompt);
  std::vector<std::string> example = ExampleRows();
  ASSERT_GT(example.size(), 50U);
  std::unique_ptr<testing::TmuxPane> pane = StartInCmd("tiding-show", "newsltr.bbs", 80, 25);
  ASSERT_TRUE(Shows([&] { return pane->Rows().back() == prompt; }));
  EXPECT_EQ(pane->Rows(), Screen(example, 1, 24, prompt));

  pane->SendKeys({"Space"});
  std::vector<std::string> next = Screen(example, 25, 48, prompt);
  EXPECT_TRUE(Shows([&] { return pane->Rows() == next; }));
  pane->SendKeys({"Enter"});
  next = Screen(example, 26, 49, prompt);
  EXPECT_TRUE(Shows([&] { return pane->Rows() == next; }));
  pane->SendKeys({"-l", "q"});
  ASSERT_TRUE(Ends(*pane));
  EXPECT_EQ(pane->Rows(), Screen(example, 26, 49, "")) << "the prompt is gone";
  EXPECT_EQ(ExpectTheConsoleAsItWas("the pager"), "exit code 0");
}

TEST_P(WindowsConsolePager, CtrlCAtThePromptPutsTheConsoleBack) {
  // The attribute changes while the text is written, the input mode loses its echo and line
  // editing while a key is awaited.
  std::unique_ptr<testing::TmuxPane> pane = StartInCmd("tiding-show", "newsltr.bbs", 80, 25);
  ASSERT_TRUE(Shows([&] { return pane->ShowsText(std::string(platform::kPagerPrompt)); }));
  pane->SendKeys({"C-c"});
  ASSERT_TRUE(Ends(*pane));
  ExpectTheConsoleAsItWas("after Ctrl-C");
}

TEST_P(WindowsConsolePager, APagerOfTheUsersGetsTheText) {
  directory_.Write("pager.bat", "@find \"January\" > paged.txt\r\n");
  std::unique_ptr<testing::TmuxPane> pane =
      InCmd("tiding-show", "newsltr.bbs", 80, 25, "set PAGER=pager.bat& ");
  EXPECT_EQ(ExpectTheConsoleAsItWas("PAGER"), "exit code 0");
  EXPECT_FALSE(pane->ShowsText(std::string(platform::kPagerPrompt)));
  std::vector<std::string> headings;
  for (const std::string& row : ExampleRows()) {
    if (row.find("January") != std::string::npos) headings.push_back(row);
  }
  ASSERT_EQ(headings.size(), 2U);
  // The text in the console's code page, whose box characters stand where code page 437 has
  // them, and no escape.
  std::string paged = directory_.Read("paged.txt");
  EXPECT_EQ(paged.find('\x1b'), std::string::npos);
  std::vector<std::string> found;
  std::istringstream lines(paged);
  for (std::string line; std::getline(lines, line);) {
    if (line.ends_with('\r')) line.pop_back();
    line = Cp437ToUtf8(line);
    if (!line.empty()) found.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  for (std::string& heading : headings) heading = AsCodePageShowsIt(heading, GetParam());
  EXPECT_EQ(found, headings);
}

// PAGER=more, the pager Windows has: the console's code page, no escapes.
TEST_P(WindowsConsolePager, MoreGetsTheTextInTheConsolesCodePage) {
  std::vector<std::string> example = ExampleRowsIn(directory_.Path(), GetParam());
  std::unique_ptr<testing::TmuxPane> pane =
      StartInCmd("tiding-show", "newsltr.bbs", 80, 25, "set PAGER=more& ");
  ASSERT_TRUE(Shows([&] { return pane->Rows()[20] == example[20]; }))
      << ::testing::PrintToString(pane->Rows());
  testing::ScreenRows cells = pane->Cells();
  std::vector<std::string> rows = pane->Rows();
  for (std::size_t row = 0; row < 20; ++row) {
    EXPECT_EQ(rows[row], example[row]) << "row " << row + 1;
    for (const testing::ScreenCell& cell : cells[row]) {
      EXPECT_EQ(Plain(ShownForeground(cell)), 37) << "no colour, row " << row + 1;
    }
  }
  // Wine's more goes on at Enter.
  for (int page = 0; page < 8 && !pane->ExitStatus(); ++page) {
    pane->SendKeys({"Enter"});
    testing::Eventually([&] { return pane->ExitStatus().has_value(); }, std::chrono::seconds(5));
  }
  ASSERT_TRUE(Ends(*pane));
  EXPECT_EQ(ExpectTheConsoleAsItWas("more"), "exit code 0");
}

TEST_P(WindowsConsolePager, APagerGetsLessRWhereLessIsUnset) {
  directory_.Write("pager.bat", "@echo LESS=%LESS%> less.txt\r\n");
  for (const auto& [setting, less] :
       {std::pair("set LESS=& ", "LESS=R"), std::pair("set LESS=FX& ", "LESS=FX")}) {
    InCmd("tiding-show", "newsltr.bbs", 80, 25, std::string(setting) + "set PAGER=pager.bat& ");
    EXPECT_EQ(ExpectTheConsoleAsItWas("PAGER"), "exit code 0");
    std::string written = directory_.Read("less.txt");
    EXPECT_EQ(written.substr(0, written.find_first_of("\r\n")), less) << setting;
  }
}

TEST_P(WindowsConsolePager, APagerThatCannotBeRunIsReported) {
  std::unique_ptr<testing::TmuxPane> pane =
      InCmd("tiding-show", "newsltr.bbs", 80, 25, "set PAGER=nonexistent-pager& ");
  EXPECT_EQ(ExpectTheConsoleAsItWas("PAGER"), "exit code 0x2");
  EXPECT_TRUE(pane->ShowsText("tiding-show: the pager 'nonexistent-pager' could not be run"))
      << ::testing::PrintToString(pane->Rows());
}

// A companion started from Explorer, in a console of its own: own_console starts it so, with
// CREATE_NEW_CONSOLE. Wine makes such a console only with a display for its window: an X server
// of the test's own (Xvfb), and a wine prefix whose desktop has that display.
std::string xvfb_display;
int xvfb_process = 0;

class WindowsOwnConsole : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!testing::HasCommand("Xvfb") || !testing::WindowsTiding().Missing.empty()) return;
    xvfb_display = ":" + std::to_string(100 + ::getpid() % 100);
    std::string pid_file = ::testing::TempDir() + "xvfb.pid";
    std::string start = "Xvfb " + xvfb_display + " -nolisten tcp -screen 0 1024x768x16 " +
                        ">/dev/null 2>&1 & echo $! > " + pid_file;
    if (std::system(start.c_str()) != 0) return;
    xvfb_process = std::stoi(testing::ReadFile(pid_file));
    // The prefix made and its wine server started first: own_console gives a program three
    // seconds to start, which a prefix's first start would take up.
    testing::RunCommandIn(::testing::TempDir(), Wine({"cmd", "/c", "ver"}));
  }
  static std::vector<std::string> Wine(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {
        "env", "DISPLAY=" + xvfb_display,
        "WINEPREFIX=" + std::string(TIDING_WINDOWS_BUILD) + "/wine-display", TIDING_WINE_RUN};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
  }
  static void TearDownTestSuite() {
    if (xvfb_process == 0) return;
    // The prefix's desktop goes with the display: the next run has a display of its own.
    std::string stop = "WINEPREFIX=" + std::string(TIDING_WINDOWS_BUILD) +
                       "/wine-display wineserver -k >/dev/null 2>&1";
    std::system(stop.c_str());
    ::kill(xvfb_process, SIGTERM);
    xvfb_process = 0;
  }
  void SetUp() override {
    if (!testing::HasCommand("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    if (!testing::WindowsTiding().Missing.empty()) GTEST_SKIP() << testing::WindowsTiding().Missing;
    if (!std::filesystem::exists(TIDING_WINDOWS_OWN_CONSOLE)) {
      GTEST_SKIP() << TIDING_WINDOWS_OWN_CONSOLE << " is not built";
    }
    ASSERT_GT(xvfb_process, 0) << "Xvfb did not start";
  }

  // What own_console saw of the program, a line each: whether it waited, the screen's rows,
  // and its exit code.
  std::vector<std::string> Started(const std::vector<std::string>& options,
                                   const std::string& program, const std::string& file) {
    std::vector<std::string> command = Wine({TIDING_WINDOWS_OWN_CONSOLE});
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), {"seen.txt", WindowsConsole::Program(program), file});
    testing::ProgramResult result = testing::RunCommandIn(directory_.Path(), command);
    EXPECT_EQ(result.ExitCode, 0) << result.StandardOutput;
    std::istringstream seen(directory_.Read("seen.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(seen, line);) {
      if (line.ends_with('\r')) line.pop_back();  // written as a Windows text
      lines.push_back(line);
    }
    if (!lines.empty() && lines[0].starts_with("\xEF\xBB\xBF")) lines[0].erase(0, 3);
    return lines;
  }

  testing::ScratchDirectory directory_;
};

// One test, for one prefix and one display: a dropped news file is checked, a dropped bulletin
// shown, and the window waits for a key; with input from elsewhere, no person is at the
// console's keyboard, and nothing waits.
TEST_F(WindowsOwnConsole, ADroppedFileIsCheckedOrShownAndTheWindowWaitsForAKey) {
  directory_.Write("TIDING.TXT",
                   "07-03-2027\r\nBoard news\r\nThe Caf\xC3\xA9 is open.\r\n/***/\r\n");
  const std::string news = WindowsConsole::WindowsPath(directory_ / "TIDING.TXT");
  std::vector<std::string> seen = Started({}, "tiding-check", news);
  ASSERT_GE(seen.size(), 3U);
  EXPECT_EQ(seen.front(), "waited for a key");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Press any key to close this window."), seen.end())
      << ::testing::PrintToString(seen);
  EXPECT_TRUE(seen[1].starts_with(news + ":3:8: warning: UTF-8 text")) << seen[1];
  EXPECT_EQ(seen.back(), "exit code 0");

  directory_.Write("short.bbs", "@0E@A short bulletin\r\n");
  seen = Started({}, "tiding-show", WindowsConsole::WindowsPath(directory_ / "short.bbs"));
  ASSERT_GE(seen.size(), 3U);
  EXPECT_EQ(seen.front(), "waited for a key");
  EXPECT_EQ(seen[1], "A short bulletin");
  EXPECT_EQ(seen.back(), "exit code 0");

  seen = Started({"--nul-input"}, "tiding-check", news);
  ASSERT_GE(seen.size(), 2U);
  EXPECT_EQ(seen.front(), "did not wait");
  EXPECT_EQ(seen.back(), "exit code 0");
}

// In cmd, the console is cmd's too: the program ends without a key.
TEST_P(WindowsConsole, NoWaitInACommandPrompt) {
  std::unique_ptr<testing::TmuxPane> pane = StartInCmd("tiding-show", "newsltr.bbs --html", 80, 25);
  ASSERT_TRUE(Ends(*pane));
  EXPECT_FALSE(pane->ShowsText("Press any key"));
  EXPECT_EQ(ExpectTheConsoleAsItWas("cmd"), "exit code 0");
}

INSTANTIATE_TEST_SUITE_P(CodePages, WindowsConsolePager, ::testing::Values(437, 850),
                         [](const auto& info) { return "CodePage" + std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(CodePages, WindowsConsole, ::testing::Values(437, 850, 65001),
                         [](const auto& info) { return "CodePage" + std::to_string(info.param); });

}  // namespace
}  // namespace tiding
