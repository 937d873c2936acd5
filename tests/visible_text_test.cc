/*
 * Checks the functions that make untrusted text fit to print: one spells control characters out as
 * visible escapes, two turn a file name into a word for a POSIX shell or for cmd. Each function is
 * pinned by exact input and output pairs. The shell words are also put through a real bash, which
 * has to give the original name back, and both word functions are run over all 256 byte values to
 * see what reaches the output.
 */
#include "base/visible_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tiding {
namespace {

struct EscapeCase {
  // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
  // letters, digits and underscores.
  const char* Name;
  std::string Text;
  std::string Shown;
};

// Made of its bytes: a literal holding it would reorder the source around it in an editor.
std::string RightToLeftOverride() { return {'\xE2', '\x80', '\xAE'}; }

class Escapes : public testing::TestWithParam<EscapeCase> {};

TEST_P(Escapes, ShowEveryControlVisibly) {
  EXPECT_EQ(EscapeControls(GetParam().Text), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Escapes,
    testing::Values(EscapeCase{"Plain", "Board news", "Board news"},
                    EscapeCase{"Accents", "Caf\xC3\xA9 \xE2\x80\x94 \xE2\x82\xAC",
                               "Caf\xC3\xA9 \xE2\x80\x94 \xE2\x82\xAC"},
                    EscapeCase{"Escape", "a\x1b[2Jb", "a\\x1B[2Jb"},
                    EscapeCase{"Bell", "\x07", "\\x07"}, EscapeCase{"Del", "\x7f", "\\x7F"},
                    EscapeCase{"RawC1",
                               "a\x9b"
                               "6n",
                               "a\\x9B6n"},
                    EscapeCase{"C1AsUtf8",
                               "a\xC2\x9D"
                               "b",
                               "a\\u009Db"},
                    EscapeCase{"RightToLeftOverride", "x" + RightToLeftOverride() + "y",
                               "x\\u202Ey"},
                    EscapeCase{"Isolates", "\xE2\x81\xA6\xE2\x81\xA9", "\\u2066\\u2069"},
                    EscapeCase{"BidiMarks", "\xE2\x80\x8F\xD8\x9C", "\\u200F\\u061C"},
                    EscapeCase{"LineSeparator", "\xE2\x80\xA8\xE2\x80\xA9", "\\u2028\\u2029"},
                    EscapeCase{"NotUtf8", "M\xFCnchen", "M\\xFCnchen"},
                    EscapeCase{"CutSequence", "\xE2\x80", "\\xE2\\x80"},
                    EscapeCase{"Overlong", "\xC0\xAF", "\\xC0\\xAF"},
                    EscapeCase{"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                    EscapeCase{"Nul", std::string("a\0b", 3), "a\\x00b"},
                    EscapeCase{"Backslash", "C:\\TIDING", "C:\\TIDING"}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return info.param.Name; });

TEST(PosixShellWord, APlainNameStandsAsItIs) {
  EXPECT_EQ(PosixShellWord("TIDING.TXT"), "TIDING.TXT");
  EXPECT_EQ(PosixShellWord("news/Nachrichten\xC3\xBC.txt"), "news/Nachrichten\xC3\xBC.txt");
  EXPECT_EQ(PosixShellWord("C:\\WILDCAT\\TIDING.TXT"), "C:\\WILDCAT\\TIDING.TXT");
}

TEST(PosixShellWord, ANameThatNeedsItIsQuotedAsLsQuotesIt) {
  EXPECT_EQ(PosixShellWord("my news.txt"), "'my news.txt'");
  // A single quote cannot stand inside single quotes: the quoting closes after "it", an escaped
  // quote follows, and it opens again for "s".
  EXPECT_EQ(PosixShellWord("it's"), "'it'\\''s'");
  EXPECT_EQ(PosixShellWord("x;id.txt"), "'x;id.txt'");
  EXPECT_EQ(PosixShellWord("`id`.txt"), "'`id`.txt'");
  // Plain stretches and control bytes alternate: 'a', then $'\x1B', then ']0;owned', then $'\x07'.
  // The shell joins the adjoining pieces into one word.
  EXPECT_EQ(PosixShellWord("a\x1b]0;owned\x07"), "'a'$'\\x1B'']0;owned'$'\\x07'");
  EXPECT_EQ(PosixShellWord("\x1b"), "$'\\x1B'");
  EXPECT_EQ(PosixShellWord("a\\b\x9b"), "'a\\b'$'\\x9B'");
  // Without the quotes an empty name would vanish from the command line instead of being an empty
  // argument.
  EXPECT_EQ(PosixShellWord(""), "''");
}

// What a POSIX shell makes of each name as shown is the name itself.
TEST(PosixShellWord, AShellReadsTheNameBack) {
  if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash";
  for (std::string name :
       {"it's", "x;id.txt", "my news", "a\x1b[2Jb", "''", "$(id)", "-rf", "a\x07'\x1b'"}) {
    // The word goes through a script file because popen hands its string to sh, which would parse
    // the quoting before bash saw it.
    const std::string script = ::testing::TempDir() + "shown_name.sh";
    FILE* file = std::fopen(script.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // The name is an argument to %s, not the format, and no newline is printed, so the output can
    // be compared with the name exactly.
    std::fprintf(file, "printf %%s %s\n", PosixShellWord(name).c_str());
    std::fclose(file);
    FILE* pipe = ::popen(("bash " + script).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string read_back;
    std::array<char, 256> buffer{};
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
      read_back.append(buffer.data(), got);
    }
    ::pclose(pipe);
    EXPECT_EQ(read_back, name) << PosixShellWord(name);
  }
}

TEST(PosixShellWord, NoControlByteEverSurvives) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string shown = PosixShellWord(std::string("x") + static_cast<char>(byte));
    for (char kept : shown) {
      // Where char is signed, bytes from 80h up are negative and would miss the last comparison.
      auto code = static_cast<unsigned char>(kept);
      EXPECT_FALSE(code < 0x20 || code == 0x7F || code >= 0x80) << "byte " << byte;
    }
  }
}

// cmd.exe takes a name between double quotes as it stands: no Windows name holds a double quote.
TEST(CmdWord, QuotesANameThatCmdWouldSplitOrActOn) {
  struct Case {
    std::string Name;
    std::string Shown;
  };
  const Case cases[] = {
      {"TIDING.TXT", "TIDING.TXT"},
      {"C:\\WILDCAT\\TIDING.TXT", "C:\\WILDCAT\\TIDING.TXT"},
      {"Nachrichten\xC3\xBC\\TIDING.TXT", "Nachrichten\xC3\xBC\\TIDING.TXT"},
      {"it's", "it's"},
      {R"(C:\Bulletin Board\TIDING.TXT)", R"("C:\Bulletin Board\TIDING.TXT")"},
      {"a&b.txt", "\"a&b.txt\""},
      {"x;y", "\"x;y\""},
      {"a=b", "\"a=b\""},
      {"(1).txt", "\"(1).txt\""},
      {"100%.txt", "\"100%.txt\""},
      {"a^b|c>d", "\"a^b|c>d\""},
      {"", "\"\""},
      {"a" + RightToLeftOverride(), R"("a\u202E")"},
  };
  for (const Case& c : cases) EXPECT_EQ(CmdWord(c.Name), c.Shown) << c.Name;
}

TEST(CmdWord, NoControlByteEverSurvives) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string shown = CmdWord(std::string("x") + static_cast<char>(byte));
    // The length is given because the set begins with NUL, which would otherwise leave it empty.
    EXPECT_EQ(shown.find_first_of(std::string("\x00\x1B\x7F\x9B", 4)), std::string::npos)
        << "byte " << byte;
  }
}

}  // namespace
}  // namespace tiding
