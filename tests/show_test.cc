// tiding-show in one process over files held in memory: bulletins of both styles and what the
// terminal receives for them, byte for byte; the sequences it refuses; news files, the default
// file, the pager, the web page, and its mistakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "check/check_program.h"
#include "platform/host_words.h"
#include "run/run_driver.h"
#include "show/bulletin_parser.h"
#include "show/show_program.h"
#include "support/fault_injecting_host.h"
#include "support/memory_host.h"

namespace tiding {
namespace {

// What one run of the program left behind. The two streams are kept apart, so a test can compare
// each one whole, but the order of a warning and a row of text can't be seen here; the pager test
// looks at the host itself for that.
struct ShowRun {
  int ExitCode;
  std::string Output;
  std::string Errors;
};

// Each call makes a host of its own, so no file, environment variable or output is carried from
// one run to the next. Colour is on unless the caller turns it off, which the tests that look at
// messages or plain text mostly do.
ShowRun Show(const std::map<std::string, std::string>& files, std::vector<std::string> arguments,
             bool colour = true) {
  testing::MemoryHost host;
  for (const auto& [name, bytes] : files) host.Files[name] = bytes;
  host.CommandLine = std::move(arguments);
  host.ShowsColour = colour;
  // The run has a statement of its own because the two streams are copied out of the host
  // afterwards, when they are complete.
  int exit_code = show::RunShow(host);
  return {exit_code, host.StandardOutput, host.StandardError};
}

// A macro and not a constant, so that the compiler joins it with the literals beside it. It also
// ends the hex escape: ESC "c" is the two bytes 1B and 63, while "\x1bc" would be read as one
// longer hex number.
#define ESC "\x1b"
// Attribute 07 in full: reset, foreground 37, background 40. The expected texts spell out both
// colours at each change, as in @1E@, which gives 93 (bright yellow, E) on 44 (blue, 1).
#define GREY ESC "[0;37;40m"
// The colours are reset before the line feed, so a background can't run on into the rest of the
// terminal's line. A row that nothing was written on has neither colours nor reset and is expected
// as a bare "\n".
#define END ESC "[0m\n"

// One bulletin and what must come of it. The fields are filled by position in the table below, so
// a new field belongs at the end, with a default, or all the cases need a change.
struct ScreenCase {
  // Becomes part of the test's name in googletest, so it must be unique in the table and made of
  // letters and digits.
  const char* Name;
  std::string File;  // newsltr.bbs or tiding.ans
  // The raw bytes of the bulletin in code page 437, while Shown is UTF-8: C9 CD BB goes in and ╔═╗
  // comes out.
  std::string Bytes;
  std::string Shown;    // what the terminal receives
  // Written as the warning shows it, with glyphs for the controls: ESC is ← and BEL is •. Empty
  // means that the run must give no message at all, not just no refusal.
  std::string Refused;  // the sequence the warning quotes, if any
  // Put before the file's name on the command line. The default lets the cases that keep the usual
  // 25 rows leave it out.
  std::vector<std::string> Options = {};
};

void PrintTo(const ScreenCase& screen_case, std::ostream* out) { *out << screen_case.Name; }

// Cursor cases are easiest to check by columns counted from 1. In CursorMoves "ab" leaves the
// cursor in column 3, 2D takes it to 1, "c" overwrites the a, X lands in row 2 column 4, and A and
// C lead to row 1 column 6 for Y: "cb   Y". In ARowThatScrolledOffIsFinal four line ends on 3 rows
// leave rows 3 to 5 on the screen, so H goes to row 3 and X replaces c, not a.
const ScreenCase kScreenCases[] = {
    {"WildcatColours", "newsltr.bbs", "@CLS@@1E@Hi@07@ there\r\n",
     ESC "[0;93;44mHi" GREY " there" END, ""},
    {"WildcatTrailerShowsNothing", "newsltr.bbs", "@0A@Go\r\n@ENTER@\r\n@CLS@\r\n",
     ESC "[0;92;40mGo" END, ""},
    {"AnsiColours", "tiding.ans", ESC "[0;1;44;33mHead" ESC "[0;1;40;32m green\r\n",
     ESC "[0;93;44mHead" ESC "[0;92;40m green" END, ""},
    {"AnsiResetAndBright", "tiding.ans", ESC "[1;31mred" ESC "[0m grey" ESC "[94m blue\r\n",
     ESC "[0;91;40mred" GREY " grey" ESC "[0;94;40m blue" END, ""},
    {"CodePage437Glyphs", "tiding.ans", ESC "[0m\xC9\xCD\xBB \xE0\x01\x7F\r\n", GREY "╔═╗ α☺⌂" END,
     ""},
    {"WrapsAfterColumn80", "tiding.ans", ESC "[0m" + std::string(85, 'a') + "\r\n",
     GREY + std::string(80, 'a') + END GREY "aaaaa" END, ""},
    {"ALineOf80LeavesAnEmptyRow", "tiding.ans", ESC "[0m" + std::string(80, 'b') + "\r\nc\r\n",
     GREY + std::string(80, 'b') + END "\n" GREY "c" END, ""},
    {"AnLfAloneGoesDownInTheSameColumn", "tiding.ans", ESC "[0mab\ncd\r\n",
     GREY "ab" END GREY "  cd" END, ""},
    {"CursorMoves", "tiding.ans", ESC "[0mab" ESC "[2Dc" ESC "[2;4HX" ESC "[A" ESC "[CY\r\n",
     GREY "cb   Y" END GREY "   X" END, ""},
    {"EraseToTheEndOfTheRow", "tiding.ans", ESC "[0mabcdef" ESC "[3D" ESC "[K\r\n", GREY "abc" END,
     ""},
    {"AClearStartsAnotherPage", "newsltr.bbs", "@07@one\r\n@CLS@two\r\n",
     GREY "one" END "── the screen is cleared here ──\n" GREY "two" END, ""},
    {"ATitleIsRefused", "tiding.ans", ESC "[0mx" ESC "]0;owned\a!\r\n", GREY "x←]0;owned!" END,
     "←]0;owned•"},
    {"AQueryIsRefused", "tiding.ans", ESC "[0mx" ESC "[6n!\r\n", GREY "x←[6n!" END, "←[6n"},
    {"AModeChangeIsRefused", "tiding.ans", ESC "[0mx" ESC "[?1049h!\r\n", GREY "x←[?1049h!" END,
     "←[?1049h"},
    {"AHyperlinkIsRefused", "tiding.ans", ESC "[0m" ESC "]8;;http://x/" ESC "\\link\r\n",
     GREY "←]8;;http://x/←\\link" END, "←]8;;http://x/←\\"},
    {"AResetOfTheTerminalIsRefused", "tiding.ans", ESC "[0mx" ESC "c!\r\n", GREY "x←c!" END, "←c"},
    {"AnUnknownAtCodeIsShown", "newsltr.bbs", "@07@Hello @USER@!\r\n", GREY "Hello @USER@!" END,
     "@USER@"},
    {"AnEmptyPageBetweenTwoClears", "newsltr.bbs", "@07@one\r\n@CLS@\r\n@CLS@two\r\n",
     GREY "one" END "── the screen is cleared here ──\n── the screen is cleared here ──\n" GREY
          "two" END,
     ""},
    {"RowsAfterTheLastWrittenOneAreLeftOut", "tiding.ans", ESC "[0ma\r\n\r\n\r\n", GREY "a" END,
     ""},
    // The callers' screen: 25 rows, or as many as --rows says. A row that scrolls off its top is
    // final, and the cursor's moves stay on the screen.
    {"TheTopRowIsTheScreensFirst", "tiding.ans", ESC "[0ma\r\nb\r\nc\r\nd\r\n" ESC "[HX",
     GREY "X" END GREY "b" END GREY "c" END GREY "d" END, ""},
    {"ARowThatScrolledOffIsFinal",
     "tiding.ans",
     ESC "[0ma\r\nb\r\nc\r\nd\r\n" ESC "[HX",
     GREY "a" END GREY "b" END GREY "X" END GREY "d" END,
     "",
     {"--rows", "3"}},
    {"UnwrittenRowsThatScrolledOffShowBlank",
     "tiding.ans",
     ESC "[0ma\r\n\r\n\r\n\r\nb\r\n\r\n\r\n",
     GREY "a" END "\n\n\n" GREY "b" END,
     "",
     {"--rows", "2"}},
    {"MovesUpStopAtTheScreensTop",
     "tiding.ans",
     ESC "[0ma\r\nb\r\nc" ESC "[99AX",
     GREY "a" END GREY "bX" END GREY "c" END,
     "",
     {"--rows", "2"}},
    {"MovesDownStopAtTheScreensBottom",
     "tiding.ans",
     ESC "[0ma" ESC "[99Bb",
     GREY "a" END "\n" GREY " b" END,
     "",
     {"--rows", "3"}},
    {"ErasingTheScreenLeavesTheRowsThatLeftIt",
     "tiding.ans",
     ESC "[0ma\r\nb\r\nc" ESC "[1J",
     GREY "a" END "\n\n",
     "",
     {"--rows", "2"}},
    {"ErasingBelowTheCursorReachesTheWrittenRows", "tiding.ans",
     ESC "[0ma\r\nb\r\nc" ESC "[H" ESC "[44m" ESC "[J",
     ESC "[0;37;44m" + std::string(80, ' ') + END ESC "[0;37;44m" + std::string(80, ' ') +
         END ESC "[0;37;44m" + std::string(80, ' ') + END,
     ""},
    {"SavedCursorIsOnTheScreen",
     "tiding.ans",
     ESC "[0ma" ESC "[s\r\nb\r\nc" ESC "[uX",
     GREY "a" END GREY "bX" END GREY "c" END,
     "",
     {"--rows", "2"}},
    {"ALongSequenceIsNone",
     "tiding.ans",
     ESC "[0mx" ESC "[" + std::string(70, '1') + "mz\r\n",
     GREY "x←[" + std::string(70, '1') + "mz" END,
     "←[" + std::string(38, '1'),
     {}},
};

// Empty, as the cases share no state; it is there to give the suite its name and its parameter.
class Screens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(Screens, ReachTheTerminalAsTheyShow) {
  const ScreenCase& screen_case = GetParam();
  // A copy, because the case is const and shared; the file's name then goes last, after the
  // options.
  std::vector<std::string> arguments = screen_case.Options;
  arguments.push_back(screen_case.File);
  ShowRun run = Show({{screen_case.File, screen_case.Bytes}}, arguments);
  // A refused sequence is a warning and not a failure, so the exit code is 0 for the refusing
  // cases as well.
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Output, screen_case.Shown);
  if (screen_case.Refused.empty()) {
    EXPECT_EQ(run.Errors, "");
  } else {
    // Searched for and not compared whole, since the file, line and column come before it. The
    // closing quote and the line end are part of the search, so a quote that runs on too far
    // fails: for "←[6n" the text "←[6n!" would not match. The case of 70 digits relies on this to
    // pin where a long quote is cut: after ←, [ and 38 digits.
    EXPECT_NE(run.Errors.find("not sent to the terminal: \"" + screen_case.Refused + "\"\n"),
              std::string::npos)
        << run.Errors;
  }
}

// The generator names each test after its case, as in
// Show/Screens.ReachTheTerminalAsTheyShow/WildcatColours, where googletest would otherwise number
// them.
INSTANTIATE_TEST_SUITE_P(Show, Screens, ::testing::ValuesIn(kScreenCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Whether the bytes hold nothing for a terminal but UTF-8 text, LF and the SGR sequences that
// tiding-show makes itself.
bool OnlyOwnSequences(const std::string& text) {
  // Walks byte by byte over text and jumps over each sequence it accepts. The first byte that fits
  // neither ends the check.
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Plain char may be signed, and then the bytes of UTF-8 from 80 up would be negative, fall
    // below 0x20 and be taken for controls.
    auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\n' || byte >= 0x20) {
      // DEL lies above 0x20 but is a control all the same; the glyph for byte 7F in a bulletin is
      // ⌂, which is sent as UTF-8.
      if (byte == 0x7F) return false;
      continue;
    }
    if (byte != 0x1B) return false;
    // Takes everything up to the next m, whatever lies between. A foreign sequence such as ESC [6n
    // followed by "some" is cut out as ESC "[6nsom" and fails the tests of shape below.
    std::size_t end = text.find('m', at);
    if (end == std::string::npos) return false;
    std::string sequence = text.substr(at, end - at + 1);
    bool reset = sequence == ESC "[0m";
    // ESC [0;37;40m is 10 bytes long, and its first four are fixed. From index 4 on there may be
    // only digits and semicolons until the m at index 9, so a letter or a question mark on the way
    // is found at a smaller index and fails.
    bool colours = sequence.size() == 10 && sequence.starts_with(ESC "[0;") &&
                   sequence.find_first_not_of("0123456789;", 4) == 9;
    // The bright backgrounds are 100 to 107, one digit longer: ESC [0;37;100m has 11 bytes, with
    // its m at index 10.
    bool bright_background = sequence.size() == 11 && sequence.starts_with(ESC "[0;") &&
                             sequence.find_first_not_of("0123456789;", 4) == 10;
    if (!reset && !colours && !bright_background) return false;
    // Leaves the index on the m, and the loop's own step then goes past it.
    at = end;
  }
  return true;
}

// Pieces of bulletins: the sequences a bulletin may hold, broken ones, and every kind of control.
const std::string kPieces[] = {ESC,
                               "[",
                               "]",
                               "?",
                               ";",
                               "0",
                               "1",
                               "9",
                               "m",
                               "H",
                               "J",
                               "K",
                               "n",
                               "c",
                               "P",
                               "\\",
                               "\a",
                               "\b",
                               "\t",
                               "\r",
                               "\n",
                               "@",
                               "0F@",
                               "CLS@",
                               "x",
                               "\x9b",
                               "\x7f",
                               "\xC4",
                               std::string(1, '\0')};

// Even file numbers start as a Wildcat bulletin and odd ones as an ANSI one. The start is needed:
// bytes that look like no bulletin are read as a news file, which would mostly end in an error and
// test nothing of the parser.
std::string RandomBulletin(std::mt19937& random, int file, int most_pieces) {
  std::string bytes = file % 2 == 0 ? "@07@" : ESC "[0m";
  // Gives 0 to most_pieces - 1 pieces, so most_pieces must be above 0. The remainder is used
  // instead of a standard distribution, whose results may differ between libraries; the
  // generator's own numbers are fixed by the C++ standard.
  int length = static_cast<int>(random() % static_cast<unsigned>(most_pieces));
  for (int piece = 0; piece < length; ++piece) bytes += kPieces[random() % std::size(kPieces)];
  return bytes;
}

TEST(Show, LetsNoUnlistedSequenceThrough) {
  // A fixed seed gives the same 3000 bulletins in each run, so a failure can be repeated. Any
  // change to kPieces or to the order of the draws gives other bulletins.
  std::mt19937 random(20261223);
  for (int file = 0; file < 3000; ++file) {
    std::string bytes = RandomBulletin(random, file, 60);
    // The same bytes go in under both names, so half of the runs have a name that doesn't match
    // the way the bytes start.
    for (const char* name : {"newsltr.bbs", "tiding.ans"}) {
      ShowRun run = Show({{name, bytes}}, {name});
      ASSERT_EQ(run.ExitCode, 0);
      // The bytes are printed with their controls escaped, or a failure would send the very
      // sequences under test to the developer's terminal. ASSERT stops at the first bad bulletin
      // instead of reporting thousands.
      ASSERT_TRUE(OnlyOwnSequences(run.Output)) << ::testing::PrintToString(bytes);
      // The warnings quote the refused sequences, so the error stream has to pass the same check
      // as the text.
      ASSERT_TRUE(OnlyOwnSequences(run.Errors)) << ::testing::PrintToString(bytes);
    }
  }
}

// What a screen passes on: each row's cells, and each clear as an empty row.
class RecordedRows final : public show::RowSink {
 public:
  // Stores a copy of the row, since the reference is known to be good only during the call.
  void Row(const show::ScreenRow& row) override { Rows.emplace_back(row); }
  // An optional without a value, which is not equal to a row that has nothing written on it. A
  // clear that turns into a blank row would therefore show up in a comparison.
  void Clear() override { Rows.emplace_back(); }
  std::vector<std::optional<show::ScreenRow>> Rows;
};

class RecordedRefusals final : public show::RefusalSink {
 public:
  // Place and bytes go into one string, such as "4:2 @X1@", so that two lists of refusals can be
  // compared with == and a failure prints them readably.
  void Refused(const show::RefusedSequence& sequence) override {
    Refusals.push_back(std::to_string(sequence.Line) + ":" + std::to_string(sequence.Column) + " " +
                       sequence.Bytes);
  }
  std::vector<std::string> Refusals;
};

// Everything the parser and its screen passed on, in a form that can be compared between two runs
// over the same bytes.
struct Parsed {
  std::vector<std::optional<show::ScreenRow>> Rows;
  std::vector<std::string> Refusals;
};

// The bulletin fed to the parser in pieces of the sizes given, in turn, or whole.
Parsed Parse(std::string_view bytes, BulletinKind kind, std::vector<std::size_t> pieces,
             int rows = kScreenRows) {
  // The order of these four matters: the screen is built on the row sink, and the parser on the
  // screen and the refusal sink. They are destroyed in the opposite order, so none outlives what
  // it was given.
  RecordedRows recorded;
  RecordedRefusals refusals;
  show::BulletinScreen screen(recorded, rows);
  show::BulletinParser parser(kind, screen, refusals);
  // Goes on until the bytes are used up and starts the list of sizes again when it ends. Empty
  // input makes no call to Feed and goes straight to Finish.
  for (std::size_t piece = 0; !bytes.empty(); ++piece) {
    // At least one of the given sizes must be above 0, or the loop would feed nothing for ever.
    std::size_t size = pieces.empty() ? bytes.size() : pieces[piece % pieces.size()];
    parser.Feed(bytes.substr(0, size));
    // substr stops at the end by itself, but remove_prefix must not be given more than is left.
    // With 5 bytes left and a size of 8, Feed gets 5 and 5 are removed.
    bytes.remove_prefix(std::min(size, bytes.size()));
  }
  // A row on the screen can still be overwritten by a cursor move, and a sequence may be cut off
  // by the end of the file, so the records are complete only after this call.
  parser.Finish();
  return {recorded.Rows, refusals.Refusals};
}

// Compares two runs over the same random bytes, one fed whole and one in pieces. A break can fall
// in the middle of an escape sequence, an @-code or a CR LF pair, and must change neither the rows
// nor the places of the refusals.
TEST(Show, TheParserReadsTheSameInPiecesOfAnySize) {
  std::mt19937 random(20261224);
  for (int file = 0; file < 2000; ++file) {
    // Up to 399 pieces, far more than in the test above, so that low screens scroll and the input
    // is cut many times.
    std::string bytes = RandomBulletin(random, file, 400);
    for (BulletinKind kind : {BulletinKind::kWildcat, BulletinKind::kAnsi}) {
      // Screens of 1 to 30 rows, on both sides of the usual 25. Both runs get the same height, as
      // it decides which rows are final.
      int rows = static_cast<int>(random() % 30) + 1;
      Parsed whole = Parse(bytes, kind, {}, rows);
      std::vector<std::size_t> pieces(5);
      // Five sizes of 1 to 70 bytes, used in turn. The size 0 is kept out by the + 1, as Parse
      // needs.
      for (std::size_t& piece : pieces) piece = random() % 70 + 1;
      Parsed in_pieces = Parse(bytes, kind, pieces, rows);
      ASSERT_EQ(in_pieces.Rows, whole.Rows) << ::testing::PrintToString(bytes);
      ASSERT_EQ(in_pieces.Refusals, whole.Refusals) << ::testing::PrintToString(bytes);
    }
  }
}

// Fed one byte at a time, so the places can't depend on having the whole line at hand. Lines and
// columns count from 1, in bytes of the file.
TEST(Show, RefusedSequencesAreFoundAtTheirLineAndColumn) {
  Parsed parsed =
      Parse("@07@a\r\nb\nc" ESC "[6n\rd@X1@\r\n\r\n  " ESC "]0;t\a", BulletinKind::kWildcat, {1});
  EXPECT_EQ(parsed.Refusals,
            (std::vector<std::string>{"3:2 \x1b[6n", "4:2 @X1@", "6:3 \x1b]0;t\a"}));
}

// A warning about a news file names its place in the news file, where an editor that jumps to
// FILE:LINE:COLUMN lands on the sequence: in both styles, whose body lines have a prefix of four
// bytes and of none.
TEST(Show, ANewsFilesWarningsGiveItsOwnLinesAndColumns) {
  const std::string item = "07-03-2027\r\nHeadline\r\nText\r\n/***/\r\n";
  // The place gets shorter as less is known for certain: FILE:LINE:COLUMN, then FILE:LINE, then
  // FILE alone. A wrong place would be worse than a short one, as an editor would jump to it.
  struct Case {
    const char* Name;
    std::string News;
    std::string Place;  // before ": warning: an escape sequence"
  };
  const Case cases[] = {
      {"ABodyLine",
       "07-03-2027\r\nA headline\r\nFirst line\r\nSome text" ESC "[6n here\r\n/***/\r\n",
       "loc.txt:4:10"},
      {"ALaterItem", item + item + "07-03-2027\r\nHeadline\r\n" ESC "[6n\r\n/***/\r\n",
       "loc.txt:11:1"},
      {"TheHeadlineGivesItsLineAlone", "07-03-2027\r\nHead" ESC "[6nline\r\nText\r\n/***/\r\n",
       "loc.txt:2"},
      {"AfterAnLfAloneInALine", "07-03-2027\r\nHeadline\r\nab\ncd" ESC "[6n\r\n/***/\r\n",
       "loc.txt:4:3"},
      {"AfterLineEndsInTheDateLineAndTheEndMark",
       "07-03-2027\nx\r\nHeadline\r\nText\r\n/***/ x\ny\r\n07-03-2027\r\nHeadline\r\n  " ESC
       "[6n\r\n/***/\r\n",
       "loc.txt:9:3"},
      {"ANulMakesTheColumnUnknown",
       "07-03-2027\r\nHeadline\r\nab" + std::string(1, '\0') + "c" ESC "[6n\r\n/***/\r\n",
       "loc.txt:3"},
      {"AnEscapeInTheDayIsTheBulletins", item + ESC "[-03-2027\r\nHeadline\r\nText\r\n/***/\r\n",
       "loc.txt"},
      {"ALineEndInAHeadlineLosesTheLinesAfterIt",
       "07-03-2027\r\nHead\nline\r\nText\r\n/***/\r\n" + item +
           "07-03-2027\r\nHeadline\r\n" ESC "[6n\r\n/***/\r\n",
       "loc.txt"},
  };
  for (const Case& c : cases) {
    for (const char* style : {"wildcat", "ansi"}) {
      ShowRun run = Show({{"loc.txt", c.News}}, {"loc.txt", "--style", style}, false);
      EXPECT_EQ(run.ExitCode, 0) << c.Name;
      // The colon and the word after the place are part of the comparison, so "loc.txt:3" also
      // proves that no column is given, and "loc.txt" that no line is.
      EXPECT_TRUE(
          run.Errors.starts_with("tiding-show: " + c.Place + ": warning: an escape sequence"))
          << c.Name << " " << style << "\n"
          << run.Errors;
      // The cast is needed because std::count gives a signed number, which would be compared with
      // an unsigned one below.
      std::size_t lines =
          static_cast<std::size_t>(std::count(run.Errors.begin(), run.Errors.end(), '\n'));
      // Exactly one message, so the sequence isn't reported a second time, and nothing is said
      // about the odd lines around it.
      EXPECT_EQ(lines, 1U) << c.Name << " " << style << "\n" << run.Errors;
      // With no place in the news file to give, the warning must say that its position is one in
      // the converted bulletin, or a reader would look for it in the wrong file.
      if (c.Place == "loc.txt") {
        EXPECT_NE(run.Errors.find(" of the bulletin it converts to, shown as text"),
                  std::string::npos)
            << c.Name << " " << style << "\n"
            << run.Errors;
      }
    }
  }
}

// Sequences and @-codes are counted apart, each with its own limit of 50 and its own closing line
// with the number left out.
TEST(Show, WarningsOfEachKindStopAfterFifty) {
  std::string bulletin = "@07@";
  // Each of the 60 rows has one of either kind, and the line after the loop adds one more @-code:
  // 60 and 61, so the closing lines must say 10 and 11. Different totals show that the two counts
  // aren't mixed up.
  for (int row = 1; row <= 60; ++row) bulletin += "x" ESC "[6n@NAME@\r\n";
  bulletin += "@NAME@\r\n";
  ShowRun run = Show({{"news.bbs", bulletin}}, {"news.bbs"}, false);
  EXPECT_EQ(run.ExitCode, 0);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < run.Errors.size();) {
    std::size_t end = run.Errors.find('\n', start);
    lines.push_back(run.Errors.substr(start, end - start));
    // Steps over the line feed, which each message is taken to end with.
    start = end + 1;
  }
  // 50 warnings and a closing line for each of two kinds make 102. This is an ASSERT because the
  // checks below index up to 101.
  ASSERT_EQ(lines.size(), 102U) << run.Errors;
  EXPECT_EQ(lines[0],
            "tiding-show: news.bbs:1:6: warning: an escape sequence, shown as text and not sent to "
            "the terminal: \"←[6n\"");
  EXPECT_TRUE(lines[49].starts_with("tiding-show: news.bbs:50:2: warning: an escape sequence"));
  EXPECT_EQ(lines[50],
            "tiding-show: news.bbs: warning: 10 more escape sequences, shown as text and not sent "
            "to the terminal");
  // The @-codes follow after all the sequences, although the two alternate in the bulletin:
  // messages are grouped by kind, not in the order of the file.
  EXPECT_EQ(lines[51],
            "tiding-show: news.bbs:1:10: warning: an unknown @-code, shown as text and not sent to "
            "the terminal: \"@NAME@\"");
  EXPECT_EQ(lines[101],
            "tiding-show: news.bbs: warning: 11 more unknown @-codes, shown as text and not sent "
            "to the terminal");
}

TEST(Show, NamesAndTitlesAreShownWithTheirControlsEscaped) {
  // ESC ] 0 ; x BEL makes a window title, and U+202E turns the text after it around.
  const std::string name = "bad\x1b]0;x\a" + std::string("\xE2\x80") + "\xAE.ans";
  // In a sentence and a suggested command, quoted as the host's shell takes it back; where it
  // starts a warning, escaped and unquoted, as a compiler writes it.
  const std::string shown(platform::ForHost(R"('bad'$'\x1B'']0;x'$'\x07\u202E''.ans')",
                                            R"("bad\x1B]0;x\x07\u202E.ans")"));
  ShowRun missing = Show({}, {name});
  EXPECT_EQ(missing.Errors, "tiding-show: cannot read " + shown + ": File not found\n");
  // The first sequence is a plain reset of four bytes, so the refused one starts in column 5.
  ShowRun refused = Show({{name, ESC "[0m" ESC "[6n"}}, {name}, false);
  EXPECT_TRUE(refused.Errors.starts_with(R"(tiding-show: bad\x1B]0;x\x07\u202E.ans:1:5: warning)"))
      << refused.Errors;
  // The file is readable but has no bulletin's start, so it is tried as a news file, and that
  // fails too. The name then appears twice, the second time in a command to copy, where the
  // quoting has to hold.
  ShowRun broken = Show({{name, "no news\r\n"}}, {name}, false);
  EXPECT_EQ(broken.Errors, "tiding-show: " + shown +
                               " is no bulletin, and tiding stops on it as a news file "
                               "(tiding-check " +
                               shown + " says where): Input past end of file\n");

  // A title is UTF-8 as typed, and its controls are escaped on the page too.
  ShowRun titled = Show({{"tiding.ans", ESC "[0mx"}},
                        {"tiding.ans", "--html", "--title", "Caf\xC3\xA9 <\x1b[31m>"});
  EXPECT_NE(titled.Output.find("<title>Café &lt;\\x1B[31m&gt;</title>"), std::string::npos)
      << titled.Output;
  ShowRun named = Show({{name, ESC "[0mx"}}, {name, "--html"});
  EXPECT_NE(named.Output.find("<title>bad\\x1B]0;x\\x07\\u202E.ans</title>"), std::string::npos)
      << named.Output;
  // C9 alone is the first byte of a two-byte UTF-8 character with nothing after it, so it can't go
  // onto the page as text and is written as an escape.
  ShowRun not_utf8 =
      Show({{"tiding.ans", ESC "[0mx"}}, {"tiding.ans", "--html", "--title", "\xC9"});
  EXPECT_NE(not_utf8.Output.find("<title>\\xC9</title>"), std::string::npos);
}

TEST(Show, AnEmptyFileGetsAWord) {
  // Tried under a bulletin's name and a news file's name, as an empty file has no bytes to tell
  // its kind by; both must end in the same bulletin.
  for (const char* name : {"newsltr.bbs", "TIDING.TXT"}) {
    ShowRun run = Show({{name, ""}}, {name}, false);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Errors, "tiding-show: " + std::string(name) +
                              " is empty: shown as the bulletin tiding writes for an empty news "
                              "file\n");
    EXPECT_TRUE(run.Output.starts_with("Newslist generated by Tiding 1.0")) << run.Output;
  }
}

TEST(Show, PlainTextWithoutColour) {
  struct Case {
    bool TerminalShowsColour;
    // An optional, because a variable that isn't set and one that is set to nothing are two
    // different cases.
    std::optional<std::string> NoColor;
    std::string Shown;
  };
  const Case cases[] = {
      {false, std::nullopt, "Green\n"},
      {true, "1", "Green\n"},
      {true, "", ESC "[0;92;40mGreen" END},  // an empty NO_COLOR is as none
      {true, std::nullopt, ESC "[0;92;40mGreen" END},
  };
  for (const Case& c : cases) {
    testing::MemoryHost host;
    // The two spaces at the end are on black and show nothing, so they are dropped with and
    // without colour. Spaces on a coloured background do show and are kept, as in the case above
    // that erases to blue.
    host.Files["tiding.ans"] = ESC "[0;1;40;32mGreen  \r\n";
    host.ShowsColour = c.TerminalShowsColour;
    // Set only when the case has a value; assigning an empty string for nullopt would make the
    // last two cases the same.
    if (c.NoColor) host.Environment["NO_COLOR"] = *c.NoColor;
    EXPECT_EQ(show::RunShow(host), 0);
    EXPECT_EQ(host.StandardOutput, c.Shown) << c.NoColor.value_or("(unset)");
  }
}

// Shows the news file directly and by way of the bulletin that tiding itself writes from it. The
// two must be equal byte for byte, so the converter used here can't drift away from the real one.
TEST(Show, ANewsFileShowsAsTidingWritesIt) {
  const std::string news = "07-03-2027\r\nA headline\r\nSome text\r\n/***/\r\n";
  for (const char* style : {"wildcat", "ansi"}) {
    testing::MemoryHost tiding;
    tiding.Files["TIDING.TXT"] = news;
    // With an argument tiding writes the ANSI bulletin, tiding.ans; without one it writes
    // newsltr.bbs.
    if (std::string(style) == "ansi") tiding.CommandLine = {"x"};
    ASSERT_EQ(RunTiding(tiding), 0);
    std::string bulletin =
        tiding.Files[std::string(style) == "ansi" ? "tiding.ans" : "newsltr.bbs"];
    // The bulletin is given the name "b", which says nothing about its style, so the style has to
    // be found from the bytes.
    EXPECT_EQ(Show({{"TIDING.TXT", news}}, {"TIDING.TXT", "--style", style}).Output,
              Show({{"b", bulletin}}, {"b"}).Output)
        << style;
  }
  ShowRun shown = Show({{"NEWS.TXT", news}}, {"NEWS.TXT"}, false);
  // The date 07-03-2027 is day, month, year: it comes out as March 07, not July 03.
  EXPECT_NE(shown.Output.find("╢ March 07.  A headline ╟"), std::string::npos) << shown.Output;
}

TEST(Show, WithoutAFileTheDirectorysBulletinComesFirst) {
  // All three files are there, so the result shows the first choice. The later runs take away one
  // file at a time from the front of the list: newsltr.bbs, then tiding.ans, then TIDING.TXT.
  const std::map<std::string, std::string> all = {
      {"newsltr.bbs", "@07@wildcat\r\n"}, {"tiding.ans", ESC "[0mansi\r\n"}, {"TIDING.TXT", ""}};
  ShowRun run = Show(all, {}, false);
  EXPECT_EQ(run.Output, "wildcat\n");
  EXPECT_EQ(run.Errors, "tiding-show: showing newsltr.bbs\n");
  // This TIDING.TXT holds no valid news, and the single message proves that it wasn't tried once
  // tiding.ans was found.
  ShowRun ansi = Show({{"tiding.ans", ESC "[0mansi\r\n"}, {"TIDING.TXT", "x"}}, {}, false);
  EXPECT_EQ(ansi.Errors, "tiding-show: showing tiding.ans\n");
  const std::string item = "07-03-2027\r\nA headline\r\nSome text\r\n/***/\r\n";
  ShowRun news = Show({{"TIDING.TXT", item}}, {}, false);
  EXPECT_EQ(news.Errors, "tiding-show: showing TIDING.TXT\n");
  EXPECT_TRUE(news.Output.starts_with("Newslist generated by Tiding 1.0")) << news.Output;
}

TEST(Show, BadInputGetsAClearMessage) {
  struct Case {
    std::map<std::string, std::string> Files;
    std::vector<std::string> Arguments;
    std::string Says;
  };
  // The mistakes in the command line come mostly with no files at all. That their own message
  // appears, and not one about a missing file, shows that the command line is judged first: "a"
  // and "b" are too many names, whether or not they exist.
  const Case cases[] = {
      {{}, {"missing.ans"}, "tiding-show: cannot read missing.ans: File not found\n"},
      {{},
       {},
       "tiding-show: the current directory holds none of newsltr.bbs, tiding.ans and "
       "TIDING.TXT\n"},
      {{{"notes.txt", "just some text\r\n"}},
       {"notes.txt"},
       "tiding-show: notes.txt is no bulletin, and tiding stops on it as a news file "
       "(tiding-check notes.txt says where): Input past end of file\n"},
      {{}, {"--style", "x"}, "tiding-show: unknown style 'x': wildcat or ansi\n"},
      {{}, {"--html", "--title"}, "tiding-show: option '--title' needs a value\n"},
      {{}, {"-o", "page.html"}, "tiding-show: --output needs --html\n"},
      {{},
       {"--html", "-o=page.html"},
       "tiding-show: '-o=page.html': -o takes its file as -oFILE or -o FILE; --output=FILE takes "
       "it after '='\n"},
      {{}, {"--html", "-o"}, "tiding-show: option '-o' needs a value\n"},
      {{}, {"--html", "-x"}, "tiding-show: unknown option '-x'\n"},
      {{}, {"--title", "News"}, "tiding-show: --title needs --html\n"},
      {{}, {"a", "b"}, "tiding-show: only one FILE can be shown at a time\n"},
      {{}, {"--help=foo"}, "tiding-show: option '--help' takes no value\n"},
      {{}, {"--html=yes", "x"}, "tiding-show: option '--html' takes no value\n"},
      {{}, {"--\x1b]0;owned\a"}, "tiding-show: unknown option '--\\x1B]0;owned\\x07'\n"},
      {{},
       {"--style",
        "\x9b"
        "6n"},
       "tiding-show: unknown style '\\x9B6n': wildcat or ansi\n"},
  };
  for (const Case& c : cases) {
    ShowRun run = Show(c.Files, c.Arguments);
    EXPECT_EQ(run.ExitCode, 2);
    // Compared as a beginning, because a mistake in the command line is followed by a line that
    // points to the help.
    EXPECT_TRUE(run.Errors.starts_with(c.Says)) << run.Errors;
    // Nothing may reach standard output on a failure, where a pipe or a redirected file would take
    // it for the bulletin.
    EXPECT_EQ(run.Output, "");
  }
}

// The command-line reader and the colour choice are the companions' own, shared.
TEST(Companions, ReadTheirCommandLinesAlike) {
  struct Case {
    std::vector<std::string> Arguments;
    int ExitCode;
    std::string Says;
  };
  // "/?" is the help on Windows, and a name elsewhere; after "--", a name everywhere.
  const std::string slash_question(platform::ForHost("cannot read '/?': File not found\n", ""));
  // An empty text to say stands for the help: exit code 0, nothing on the error stream and the
  // usage on standard output. So "/?" changes its expectation by itself on Windows, where
  // slash_question is empty.
  const Case cases[] = {
      {{"--help"}, 0, ""},
      {{"-h"}, 0, ""},
      {{"/?"}, slash_question.empty() ? 0 : 2, slash_question},
      {{"--", "/?"}, 2, std::string(platform::ForHost("cannot read '/?'", "cannot read \"/?\""))},
      {{"--", "-h"}, 2, "cannot read -h: File not found\n"},
      {{"/news/TIDING.TXT"}, 2, "cannot read /news/TIDING.TXT: File not found\n"},
      {{"-?"}, 2, "unknown option '-?'\n"},
      {{"-hx"}, 2, "unknown option '-hx'\n"},
      {{"--help=foo"}, 2, "option '--help' takes no value\n"},
      {{"--version=2"}, 2, "option '--version' takes no value\n"},
      {{"--color=never", "--help"}, 0, ""},
      {{"--color"}, 2, "option '--color' needs a value\n"},
      {{"--color=\x1b[31m"}, 2, "unknown colour choice '\\x1B[31m': auto, always or never\n"},
  };
  for (const Case& c : cases) {
    // Both programs run over the same table with a new host each time, so a difference between
    // their command-line readers fails with the program's name.
    for (std::string program : {"tiding-show", "tiding-check"}) {
      testing::MemoryHost host;
      host.CommandLine = c.Arguments;
      int exit_code = program == "tiding-show" ? show::RunShow(host) : check::RunCheck(host);
      EXPECT_EQ(exit_code, c.ExitCode) << program << " " << ::testing::PrintToString(c.Arguments);
      // A console of its own waits for a key at the end, whatever the end.
      EXPECT_EQ(host.WaitsBeforeClosing, 1);
      if (c.Says.empty()) {
        EXPECT_EQ(host.StandardError, "");
        EXPECT_TRUE(host.StandardOutput.starts_with("Usage: " + program)) << host.StandardOutput;
      } else {
        EXPECT_TRUE(host.StandardError.starts_with(program + ": " + c.Says)) << host.StandardError;
      }
    }
  }
}

// A mistake ends with the way to the help that the host's own programs take.
TEST(Companions, PointToTheHelpInTheHostsOwnWords) {
  testing::MemoryHost host;
  host.CommandLine = {"--frobnicate"};
  EXPECT_EQ(check::RunCheck(host), 2);
  EXPECT_EQ(host.StandardError,
            "tiding-check: unknown option '--frobnicate'\n" +
                std::string(platform::ForHost("Try 'tiding-check --help' for more.\n",
                                              "Type tiding-check /? for more.\n")));
}

// The help fits a console of 80 columns, with a column to spare for the cursor, and lists every
// option at the same indent.
TEST(Companions, HelpFitsAConsoleAndIndentsEveryOptionAlike) {
  // Both help texts are cut into lines here; the loop's end test looks for the next line feed, so
  // the walk stops after the last complete line.
  for (std::string program : {"tiding-show", "tiding-check"}) {
    testing::MemoryHost host;
    host.CommandLine = {"--help"};
    ASSERT_EQ(program == "tiding-show" ? show::RunShow(host) : check::RunCheck(host), 0);
    std::size_t options = 0;
    for (std::size_t start = 0, end;
         (end = host.StandardOutput.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = host.StandardOutput.substr(start, end - start);
      // size() counts bytes, which equals columns as long as the help is plain ASCII.
      EXPECT_LE(line.size(), 79U) << program << ": " << line;
      // Picks the lines whose first character after an indent is a dash. The test against npos
      // comes first, because a blank line has no such character and must not be indexed with it.
      if (line.find_first_not_of(' ') != std::string::npos && line[0] == ' ' &&
          line[line.find_first_not_of(' ')] == '-') {
        // Exactly two spaces, then the dash: an option indented by three or more spaces has no
        // dash at index 2 and fails.
        EXPECT_TRUE(line.starts_with("  -") && line[3] != ' ') << program << ": " << line;
        ++options;
      }
    }
    // Without a least number the test would also pass if no line had been recognised as an option.
    EXPECT_GE(options, 8U) << program;
  }
}

// "-" is standard input: a bulletin, or a news file, read once as it comes.
TEST(Companions, ReadStandardInputForADash) {
  const std::string news = "07-03-2027\r\nBoard news\r\nThe\tmodems are in.\r\n/***/\r\n";
  testing::MemoryHost check;
  check.StandardInput = news;
  check.CommandLine = {"-"};
  EXPECT_EQ(check::RunCheck(check), 0);
  // The name in the place is "-" itself. The tab is the fourth byte of "The\tmodems", on the third
  // line of the news.
  EXPECT_TRUE(check.StandardOutput.starts_with("-:3:4: warning: a tab")) << check.StandardOutput;

  testing::MemoryHost from_file;
  // Runs tiding over the same news to get a real bulletin, so that both kinds of input are tried
  // on standard input below.
  from_file.Files["TIDING.TXT"] = news;
  ASSERT_EQ(RunTiding(from_file), 0);
  for (const auto& [input, shown_as] : std::vector<std::pair<std::string, std::string>>{
           {news, "TIDING.TXT"}, {from_file.Files["newsltr.bbs"], "newsltr.bbs"}}) {
    testing::MemoryHost show;
    show.StandardInput = input;
    show.CommandLine = {"-"};
    // The variable hides the namespace of the same name, but a name before :: is looked up among
    // namespaces and types only, so the call still finds it.
    EXPECT_EQ(show::RunShow(show), 0) << show.StandardError;
    testing::MemoryHost expected;
    expected.Files[shown_as] = input;
    expected.CommandLine = {shown_as};
    ASSERT_EQ(show::RunShow(expected), 0);
    // The same bytes read from a named file are the measure: the style and the kind must be found
    // without help from a name.
    EXPECT_EQ(show.StandardOutput, expected.StandardOutput) << shown_as;
  }

  // Both options need a file to compare with or to write back to, so "-" is refused with exit code
  // 2 and no output.
  for (const char* mends : {"--fix", "--diff"}) {
    testing::MemoryHost refused;
    refused.StandardInput = news;
    refused.CommandLine = {mends, "-"};
    EXPECT_EQ(check::RunCheck(refused), 2);
    EXPECT_EQ(refused.StandardOutput, "");
    EXPECT_TRUE(refused.StandardError.starts_with(
        "tiding-check: " + std::string(mends) +
        " works on a file, and '-' is standard input: save it in a file and name that\n"))
        << refused.StandardError;
  }
}

// Four hosts with the same check in mind: text for a console goes either to the pager or to
// standard output, never to both, and is the same text in either place.
TEST(Show, ABulletinTallerThanTheScreenGoesThroughThePager) {
  std::string tall;
  for (int row = 0; row < 30; ++row) tall += "@07@row\r\n";
  tall += "@07@" ESC "[6n\r\n";  // a warning, which must not be drawn over the pager's screen
  testing::MemoryHost host;
  host.Files["newsltr.bbs"] = tall;
  host.OutputIsConsole = true;
  EXPECT_EQ(show::RunShow(host), 0);
  ASSERT_EQ(host.Pagers.size(), 1U);
  const testing::MemoryHost::StartedPager& pager = host.Pagers.front();
  // The command used when PAGER is not set. -R makes less pass the colour sequences on instead of
  // showing them as text.
  EXPECT_EQ(pager.Command, "less -R");
  EXPECT_TRUE(pager.Finished);
  EXPECT_FALSE(pager.WrittenAfterItsEnd);
  // Together with the next check this shows that the warning is held back until the pager has
  // ended, and is not lost.
  EXPECT_EQ(pager.ErrorsWhileRunning, "");
  EXPECT_NE(host.StandardError.find("warning: an escape sequence"), std::string::npos);
  EXPECT_EQ(host.StandardOutput, "");
  // The 30 rows and the one with the refused sequence, one line feed each.
  EXPECT_EQ(std::count(pager.Text.begin(), pager.Text.end(), '\n'), 31);

  testing::MemoryHost no_pager;
  no_pager.Files["newsltr.bbs"] = tall;
  no_pager.OutputIsConsole = true;
  no_pager.Environment["PAGER"] = "more";
  no_pager.PagersStart = false;  // it cannot be started: the text is written as it is
  EXPECT_EQ(show::RunShow(no_pager), 0);
  EXPECT_EQ(no_pager.StandardOutput, pager.Text);

  testing::MemoryHost empty_pager;
  empty_pager.Files["newsltr.bbs"] = tall;
  empty_pager.OutputIsConsole = true;
  // An empty PAGER means no pager, unlike an empty NO_COLOR, which counts as not set.
  empty_pager.Environment["PAGER"] = "";
  EXPECT_EQ(show::RunShow(empty_pager), 0);
  EXPECT_TRUE(empty_pager.Pagers.empty());
  EXPECT_EQ(empty_pager.StandardOutput, pager.Text);

  testing::MemoryHost short_one;
  short_one.Files["newsltr.bbs"] = "@07@row\r\n";
  short_one.OutputIsConsole = true;
  show::RunShow(short_one);
  EXPECT_TRUE(short_one.Pagers.empty());
  EXPECT_EQ(short_one.StandardOutput, "row\n");
}

// The sysop quits the pager: the program hears of it at the next write, makes no more text, reads
// no more of the file, and ends as at the text's end.
TEST(Show, AQuitPagerEndsTheShowAtOnce) {
  std::string bulletin = "@07@" ESC "[6n\r\n";
  for (int row = 0; row < 200000; ++row) bulletin += "@07@row " + std::to_string(row) + "\r\n";
  std::string news;
  for (int item = 0; item < 20000; ++item) news += "07-03-2027\r\nHeadline\r\nText\r\n/***/\r\n";
  for (const char* name : {"newsltr.bbs", "TIDING.TXT"}) {
    testing::MemoryHost memory;
    memory.Files["newsltr.bbs"] = bulletin;
    memory.Files["TIDING.TXT"] = news;
    memory.CommandLine = {name};
    memory.OutputIsConsole = true;
    // The pager takes 100 characters and is then gone. Both inputs are far longer, so a program
    // that went on would be caught by the count of reads below.
    memory.PagerQuitsAfter = 100;
    testing::FaultInjectingHost host(memory);
    // Quitting is the reader's choice and no failure, so the exit code is 0.
    EXPECT_EQ(show::RunShow(host), 0) << name;
    ASSERT_EQ(memory.Pagers.size(), 1U);
    const testing::MemoryHost::StartedPager& pager = memory.Pagers.front();
    EXPECT_TRUE(pager.Quit);
    EXPECT_TRUE(pager.Finished);
    EXPECT_EQ(pager.Text.size(), 100U);
    EXPECT_EQ(pager.ErrorsWhileRunning, "");
    // A few of the file's blocks: of 64 KB for a bulletin, of 512 bytes for a news file.
    std::size_t blocks = memory.Files[name].size() / (name[0] == 'n' ? 65536 : 512);
    // At most a tenth of the file may be read. The bulletin is 3,088,900 bytes, or 47 whole blocks
    // of 64 KB, which allows 4 reads; the news is 20000 items of 35 bytes, or 1367 blocks of 512,
    // which allows 136.
    EXPECT_LE(static_cast<std::size_t>(host.Count(name, platform::FileOperation::kRead)) * 10,
              blocks)
        << name;
    EXPECT_EQ(memory.StandardOutput, "");
  }
}

TEST(Show, APagerThatDidNotShowTheTextIsTrouble) {
  std::string tall;
  for (int row = 0; row < 300; ++row) tall += "@07@row\r\n";
  // Once the pager takes all the text and fails at its end, and once it is gone before the first
  // byte. The second looks like a reader who quits, but the failure it reports must win.
  for (std::optional<std::size_t> quits_after :
       {std::optional<std::size_t>(), std::optional<std::size_t>(0)}) {
    testing::MemoryHost host;
    host.Files["newsltr.bbs"] = tall;
    host.CommandLine = {"newsltr.bbs"};
    host.OutputIsConsole = true;
    host.PagerQuitsAfter = quits_after;
    host.PagerFailsWith = "the pager 'nonexistent-pager' could not be run";
    // Exit code 2, where a pager that was merely quit gives 0. The text isn't written to standard
    // output instead either, unlike when no pager could be started.
    EXPECT_EQ(show::RunShow(host), 2);
    EXPECT_EQ(host.StandardError, "tiding-show: the pager 'nonexistent-pager' could not be run\n");
    EXPECT_EQ(host.StandardOutput, "");
  }
}

TEST(Show, TheWebPageEscapesEveryText) {
  std::string news = "07-03-2027\r\n<script>alert(\"x\")</script> & 'quotes'\r\ntext\r\n/***/\r\n";
  ShowRun run = Show({{"TIDING.TXT", news}}, {"--html", "--title", "News & <views>"});
  EXPECT_EQ(run.ExitCode, 0);
  const std::string& page = run.Output;
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_NE(page.find("<title>News &amp; &lt;views&gt;</title>"), std::string::npos);
  // The headline comes from the news and the title from the command line, and each takes its own
  // way onto the page, so both are checked. The two kinds of quotes are escaped as well, which
  // matters inside attributes.
  EXPECT_NE(page.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;quotes&#39;"),
            std::string::npos)
      << page;
  // The page has no script of its own, so any "<script" would be the headline's, come through
  // unescaped.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("http"), std::string::npos) << "nothing from elsewhere";
  // 14 is the number of the foreground colour, E in an @-code, which is yellow.
  EXPECT_NE(page.find("<span class=\"f14\">"), std::string::npos) << "the headline in yellow";
}

TEST(Show, TheWebPageIsWrittenAPieceAtATime) {
  std::string bulletin = "@07@";
  for (int row = 0; row < 5000; ++row) bulletin += "@1E@row " + std::to_string(row) + "\r\n";
  testing::MemoryHost host;
  host.Files["newsltr.bbs"] = bulletin;
  host.CommandLine = {"newsltr.bbs", "--html", "-o", "page.html"};
  EXPECT_EQ(show::RunShow(host), 0);
  // Two limits together: more than five writes, and none above 66 KB. Many rows are needed for
  // this, as a short page would fit into one write.
  EXPECT_GT(host.WriteSizes.size(), 5U);
  EXPECT_LE(*std::max_element(host.WriteSizes.begin(), host.WriteSizes.end()), 66U * 1024);
  // The last row is there, so the remainder after the last full piece was written too.
  EXPECT_NE(host.Files["page.html"].find("row 4999"), std::string::npos);
}

TEST(Show, AFailureSaysWhatCouldNotBeDone) {
  std::string bulletin = "@07@";
  for (int row = 0; row < 20000; ++row) bulletin += "row " + std::to_string(row) + "\r\n";
  std::string news;
  for (int item = 0; item < 2000; ++item) news += "07-03-2027\r\nHeadline\r\nText\r\n/***/\r\n";
  // The faults hit in the middle of the reading. The bulletin of 208,894 bytes takes four blocks
  // of 64 KB, and the third fails; the news of 70,000 bytes takes over 130 blocks of 512, and the
  // thirtieth fails.
  for (const auto& [name, nth] : {std::pair("newsltr.bbs", 3), std::pair("TIDING.TXT", 30)}) {
    testing::MemoryHost memory;
    memory.Files["newsltr.bbs"] = bulletin;
    memory.Files["TIDING.TXT"] = news;
    memory.CommandLine = {name};
    testing::FaultInjectingHost host(memory);
    host.FailOn(name, platform::FileOperation::kRead, nth, platform::Fault::kHardwareError);
    EXPECT_EQ(show::RunShow(host), 2) << name;
    EXPECT_EQ(memory.StandardError,
              "tiding-show: cannot read " + std::string(name) + ": Device I/O error\n");
  }
}

// The page takes the place of the page's file in one step, or not at all: on any failure the
// old page stays byte for byte, or there is still none, and no other file is left.
TEST(Show, APageThatCannotBeMadeLeavesThePagesFileAsItWas) {
  std::string bulletin = "@07@";
  for (int row = 0; row < 20000; ++row) bulletin += "row " + std::to_string(row) + "\r\n";
  using platform::Fault;
  using platform::FileOperation;
  // The page is first written under this name beside page.html. The faults in creating, writing,
  // flushing and closing are therefore set on this name, and the one in replacing on page.html.
  const std::string temporary = testing::FaultInjectingHost::TemporaryOf("page.html");
  struct Case {
    std::string File;
    std::string Says;     // before "; page.html is ..."
    std::string Failing;  // as FaultInjectingHost knows it; none: no fault
    int Nth;
    FileOperation Operation;
    Fault Reason;
  };
  // The cases follow the page's way: the input can't be used or read, then the temporary file
  // can't be created, written, flushed or closed, and last it can't take the page's place. The
  // second write fails in one case so that part of the page is already on the disk.
  const Case cases[] = {
      {"notes.txt",
       "notes.txt is no bulletin, and tiding stops on it as a news file (tiding-check notes.txt "
       "says where): Input past end of file",
       "", 0, FileOperation::kRead, Fault::kNone},
      {"missing.bbs", "cannot read missing.bbs: File not found", "", 0, FileOperation::kRead,
       Fault::kNone},
      {"newsltr.bbs", "cannot read newsltr.bbs: Device I/O error", "newsltr.bbs", 3,
       FileOperation::kRead, Fault::kHardwareError},
      {"newsltr.bbs", "cannot write page.html: No space left on device", temporary, 1,
       FileOperation::kCreateTemporary, Fault::kDirectoryFull},
      {"newsltr.bbs", "cannot write page.html: No space left on device", temporary, 2,
       FileOperation::kWrite, Fault::kDiskTookLess},
      {"TIDING.TXT", "cannot write page.html: Input/output error", temporary, 1,
       FileOperation::kWrite, Fault::kHardwareError},
      {"newsltr.bbs", "cannot write page.html: Read-only disk", temporary, 1, FileOperation::kFlush,
       Fault::kWriteProtected},
      {"newsltr.bbs", "cannot write page.html: Write fault", temporary, 1, FileOperation::kClose,
       Fault::kWriteFault},
      {"newsltr.bbs", "cannot write page.html: In use by another program", "page.html", 1,
       FileOperation::kReplace, Fault::kLockedOrShared},
  };
  for (bool page_before : {true, false}) {
    for (const Case& c : cases) {
      testing::MemoryHost memory;
      memory.Files["newsltr.bbs"] = bulletin;
      memory.Files["TIDING.TXT"] = "07-03-2027\r\nHeadline\r\nText\r\n/***/\r\n";
      memory.Files["notes.txt"] = "just some text\r\n";
      if (page_before) memory.Files["page.html"] = "the old page";
      // Taken before the run and compared whole after it, so a changed page, a page that shouldn't
      // exist and a temporary file left behind all fail the same check.
      const testing::MemoryFiles before = memory.Files;
      memory.CommandLine = {c.File, "--html", "-o", "page.html"};
      testing::FaultInjectingHost host(memory);
      // The cases without a failing file need no fault; their input alone stops the run.
      if (!c.Failing.empty()) host.FailOn(c.Failing, c.Operation, c.Nth, c.Reason);
      EXPECT_EQ(show::RunShow(host), 2) << c.Says;
      // The ending tells the user what became of the page, and it depends on whether there was one
      // before.
      EXPECT_EQ(memory.StandardError,
                "tiding-show: " + c.Says +
                    (page_before ? "; page.html is unchanged\n" : "; page.html is not made\n"));
      EXPECT_EQ(memory.Files, before) << c.Says;
      EXPECT_EQ(memory.StandardOutput, "");
    }
  }
}

TEST(Show, APageIsNeverWrittenOverTheFileShown) {
  // In the second command line no file is named, so newsltr.bbs is chosen by default: the
  // comparison has to be made with the file actually shown, not with the argument. The name after
  // -o is at index 2 in both.
  const std::vector<std::string> command_lines[] = {{"--html", "-o", "b.bbs", "b.bbs"},
                                                    {"--html", "-o", "newsltr.bbs"}};
  for (const std::vector<std::string>& arguments : command_lines) {
    testing::MemoryHost host;
    host.Files["b.bbs"] = "@07@the bulletin\r\n";
    host.Files["newsltr.bbs"] = "@07@the board's bulletin\r\n";
    const testing::MemoryFiles before = host.Files;
    host.CommandLine = arguments;
    EXPECT_EQ(show::RunShow(host), 2);
    const std::string& name = arguments[2];
    std::string says = "tiding-show: -o " + name;
    says += " names the file shown, " + name;
    says += ": the page would take its place; name another file\n";
    // Compared at the end, as a message that names the default file may come before it.
    EXPECT_TRUE(host.StandardError.ends_with(says)) << host.StandardError;
    EXPECT_EQ(host.Files, before);
    EXPECT_EQ(host.StandardOutput, "");
  }
}

TEST(Show, APageChangedWhileItWasMadeIsLeftAsItIs) {
  testing::MemoryHost memory;
  memory.Files["tiding.ans"] = ESC "[0mansi\r\n";
  memory.Files["page.html"] = "the old page";
  memory.CommandLine = {"tiding.ans", "--html", "-o", "page.html"};
  // The last look-up, just before the replacement, finds it changed.
  testing::FaultInjectingHost host(memory);
  // The number 4 counts the look-ups of page.html in one run, so it has to change when the program
  // looks the file up more or less often before the replacement.
  host.FailOn("page.html", platform::FileOperation::kLookUp, 4, platform::Fault::kChangedWhileRead);
  EXPECT_EQ(show::RunShow(host), 2);
  // The words differ from the "is unchanged" of the other failures, because here the file did
  // change, only not by this program.
  EXPECT_EQ(memory.StandardError,
            "tiding-show: cannot write page.html: it changed while the page was made; page.html "
            "is left as it is\n");
  EXPECT_EQ(memory.Files["page.html"], "the old page");
  // The bulletin and the page, so the temporary file was removed on this way out too.
  EXPECT_EQ(memory.Files.size(), 2U);
}

TEST(Show, TheWebPageGoesToAFile) {
  for (bool page_before : {true, false}) {
    testing::MemoryHost host;
    host.Files["tiding.ans"] = ESC "[0mansi\r\n";
    // The old content is 10000 bytes that can't belong to a page. If the new page were written
    // over it in place and were shorter, some of them would remain after its end, and the check
    // for "</html>" at the end would fail.
    if (page_before) host.Files["page.html"] = std::string(10000, 'o');
    host.CommandLine = {"tiding.ans", "--html", "-o", "page.html"};
    EXPECT_EQ(show::RunShow(host), 0);
    EXPECT_TRUE(host.Files["page.html"].starts_with("<!DOCTYPE html>"));
    EXPECT_TRUE(host.Files["page.html"].ends_with("</html>\n"));
    // Two files whether or not there was a page before: the bulletin and the new page.
    EXPECT_EQ(host.Files.size(), 2U) << "no other file is left";
    EXPECT_EQ(host.StandardOutput, "");
    EXPECT_EQ(host.StandardError, "");
  }
}

}  // namespace
}  // namespace tiding
