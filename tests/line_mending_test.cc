// What --fix mends, line by line and in whole files, byte for byte, with the "fixed:" words of
// each mend; and, over random and mutated lines and files, that a second mend changes nothing,
// that a line the checker finds clean is never changed, and that no mend makes a control byte.
#include "check/line_mending.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "base/failure.h"
#include "base/visible_text.h"
#include "check/editor_lines.h"
#include "check/structure_findings.h"
#include "check/unicode_text.h"
#include "news/news_reader.h"
#include "support/memory_host.h"
#include "support/news_generator.h"
#include "support/piece_frame.h"
#include "support/source_tree.h"

namespace tiding {
namespace {

using check::LineRole;
using check::TextSource;

std::string Shown(const check::Fix& fix) {
  return std::string(check::NameOf(fix.Code)) + " " + std::to_string(fix.Line) + ":" +
         std::to_string(fix.Column) + " " + fix.Message;
}

// Turns the fixes into text in the order the mender gave them, so that a comparison checks that
// order too, and a failed one prints words instead of raw structs.
std::vector<std::string> ShownFixes(const std::vector<check::Fix>& fixes) {
  std::vector<std::string> shown;
  shown.reserve(fixes.size());
  for (const check::Fix& fix : fixes) shown.push_back(Shown(fix));
  return shown;
}

// One line given without its line end, the role it is mended under, and the exact bytes and fixes
// that must come back.
struct LineCase {
  const char* Name;
  std::string Text;
  LineRole Role;
  std::string Mended;
  std::vector<std::string> Fixes;  // as "code line:column message", the line being 1
};

// GoogleTest finds this function by the argument's type. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const LineCase& line_case, std::ostream* out) { *out << line_case.Name; }

// Columns in the fixes count bytes of the line as it was, while the width of a tab is counted on
// the mended text. In "Caf\xC3\xA9\tx" the tab is byte 6, but the mended "Caf\x82" takes 4
// columns, so 4 blanks reach column 8. The tabs of one line share one fix, placed at the first: 8
// + 8 + 7 makes the 23 blanks of the second case. Texts with a NUL pass their length, since a
// plain C string would end at that byte.
const LineCase kLineCases[] = {
    {"ATab", "A\ttab", LineRole::kBody, "A       tab", {"tab 1:2 a tab replaced by 7 blanks"}},
    {"TabsToMultiplesOfEight",
     "\t\tX\tY",
     LineRole::kBody,
     std::string(16, ' ') + "X" + std::string(7, ' ') + "Y",
     {"tab 1:1 3 tabs replaced by 23 blanks, up to the next multiple of 8 columns each"}},
    {"ATabAfterUtf8CountsTheCodePage437Columns",
     "Caf\xC3\xA9\tx",
     LineRole::kBody,
     "Caf\x82    x",
     {"utf-8 1:4 UTF-8 text written in code page 437: \"é\"",
      "tab 1:6 a tab replaced by 4 blanks"}},
    {"ATabAmongTheDatesBytesStays", "07\t03", LineRole::kDateLine, "07\t03", {}},
    {"ATabAfterTheDate",
     "07-03-2027\tMeeting",
     LineRole::kDateLine,
     "07-03-2027      Meeting",
     {"tab 1:11 a tab replaced by 6 blanks"}},
    {"TrailingBlanksOfAHeadline",
     "Board news   ",
     LineRole::kHeadline,
     "Board news",
     {"trailing-blanks 1:11 3 blanks removed from the end of the headline"}},
    {"ATrailingTabOfAHeadline",
     "News\t",
     LineRole::kHeadline,
     "News",
     {"tab 1:5 a tab replaced by 4 blanks",
      "trailing-blanks 1:5 4 blanks removed from the end of the headline"}},
    {"TrailingBlanksAmongNuls",
     std::string("A \0 \0", 5),
     LineRole::kHeadline,
     "A",
     {"trailing-blanks 1:2 2 blanks and 2 NUL bytes removed from the end of the headline"}},
    {"ANulAloneAtAHeadlinesEnd",
     std::string("A\0", 2),
     LineRole::kHeadline,
     std::string("A\0", 2),
     {}},
    {"ABlankHeadline",
     "   ",
     LineRole::kHeadline,
     "",
     {"trailing-blanks 1:1 3 blanks removed from the end of the headline"}},
    {"TrailingBlanksOfATextLineStay", "Text   ", LineRole::kBody, "Text   ", {}},
    {"LeadingBlanksOfAHeadlineStay", "  News", LineRole::kHeadline, "  News", {}},
};

class LineMends : public ::testing::TestWithParam<LineCase> {};

// The default TextSource stands for a line from a file without a byte-order mark, and the last
// argument is the line number that the fixes carry, hence the "1:" in the table.
TEST_P(LineMends, ByteForByte) {
  const LineCase& line_case = GetParam();
  check::MendedText mended = check::MendText(line_case.Text, line_case.Role, TextSource{}, 1);
  EXPECT_EQ(mended.Text, line_case.Mended);
  EXPECT_EQ(ShownFixes(mended.Fixes), line_case.Fixes);
}

// The case's name becomes part of the test's name, so it must be unique in the table and hold
// nothing but letters, digits and underscores; GoogleTest refuses other names.
INSTANTIATE_TEST_SUITE_P(Fix, LineMends, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.Name); });

const std::string kItem = "07-03-2027\r\nA headline\r\nSome text\r\n/***/\r\n";
const std::string kMarkRemoved =
    "byte-order-mark 1:1 the UTF-8 byte-order mark removed, so that tiding reads the date line "
    "from its first byte";
// Used where a single blank or empty line follows the last end mark. Cases that remove several
// lines spell out their own count.
const std::string kOneLineAfterTheLastRemoved =
    "after-last-item 5:1 the blanks and empty lines after the last end-mark line (1 line) removed";

// A whole file, with its line ends, before and after the mend. The line numbers in its fixes count
// from the start of the file before the mend.
struct FileCase {
  const char* Name;
  std::string News;
  std::string Mended;
  std::vector<std::string> Fixes;
};

void PrintTo(const FileCase& file_case, std::ostream* out) { *out << file_case.Name; }

const FileCase kFileCases[] = {
    {"AFewLfLinesInACrLfFile",
     "07-03\r\nHead\nText\r\nmore\n/***/\r\n",
     "07-03\r\nHead\r\nText\r\nmore\r\n/***/\r\n",
     {"lf-line-ends 2:5 the line's end, an LF alone, made CR LF",
      "lf-line-ends 4:5 the line's end, an LF alone, made CR LF"}},
    {"LfBeforeCrLfNeverMakesCrCrLf",
     "07-03\r\nHead\r\nB\n\r\n/***/\n",
     "07-03\r\nHead\r\nB\r\n\r\n/***/\r\n",
     {"lf-line-ends 3:2 the line's end, an LF alone, made CR LF",
      "lf-line-ends 5:6 the line's end, an LF alone, made CR LF"}},
    {"LfCrIsTwoLineEnds",
     "07-03\r\nHead\r\nA\n\rB\r\n/***/\r\n",
     "07-03\r\nHead\r\nA\r\n\rB\r\n/***/\r\n",
     {"lf-line-ends 3:2 the line's end, an LF alone, made CR LF"}},
    {"CrAloneStays", "07-03\rHead\rText\r/***/\r", "07-03\rHead\rText\r/***/\r", {}},
    {"ALastLineWithoutItsEnd", "07-03\r\nHead\r\n/***/", "07-03\r\nHead\r\n/***/", {}},
    {"EmptyLinesAfterTheLastItem",
     kItem + "\r\n  \r\n\t\r\n",
     kItem,
     {"after-last-item 5:1 the blanks and empty lines after the last end-mark line (3 lines) "
      "removed"}},
    {"BlanksWithoutALineEnd",
     kItem + "   ",
     kItem,
     {"after-last-item 5:1 the blanks and empty lines after the last end-mark line (1 line) "
      "removed"}},
    {"OnlyEmptyLines",
     "\r\n\r\n",
     "",
     {"after-last-item 1:1 the blanks and empty lines that were all the file held (2 lines) "
      "removed"}},
    {"EmptyLinesBeforeAnEndOfFileByte",
     kItem + "\r\n\x1a"
             "after\r\n",
     kItem + "\x1a"
             "after\r\n",
     {kOneLineAfterTheLastRemoved}},
    {"AnEmptyLineBetweenItemsStays", kItem + "\r\n" + kItem, kItem + "\r\n" + kItem, {}},
    // The held blank line is the next item's date line, and the line after it its headline.
    {"AHeadlineAfterABlankLine",
     kItem + " \r\nNews  \r\n/***/\r\n",
     kItem + " \r\nNews\r\n/***/\r\n",
     {"trailing-blanks 6:5 2 blanks removed from the end of the headline"}},
    // Tiding drops NUL bytes, so that this is an end-mark line, and the next item's headline
    // follows.
    {"AnEndMarkWithANul",
     std::string("07-03\r\nHead\r\n/\0***/\r\n08-03\r\nNext  \r\n/***/\r\n", 40),
     std::string("07-03\r\nHead\r\n/\0***/\r\n08-03\r\nNext\r\n/***/\r\n", 38),
     {"trailing-blanks 5:5 2 blanks removed from the end of the headline"}},
    {"MendsTogether",
     std::string("\xEF\xBB\xBF") + "04/01/2027\nCaf\xC3\xA9 news \n\tToday\n/***/\n\n",
     "04/01/2027\r\nCaf\x82 news\r\n        Today\r\n/***/\r\n",
     {kMarkRemoved, "lf-line-ends 1:14 the line's end, an LF alone, made CR LF",
      "utf-8 2:4 UTF-8 text written in code page 437: \"é\"",
      "trailing-blanks 2:11 1 blank removed from the end of the headline",
      "lf-line-ends 2:12 the line's end, an LF alone, made CR LF",
      "tab 3:1 a tab replaced by 8 blanks",
      "lf-line-ends 3:7 the line's end, an LF alone, made CR LF",
      "lf-line-ends 4:6 the line's end, an LF alone, made CR LF", kOneLineAfterTheLastRemoved}},
};

class FileMends : public ::testing::TestWithParam<FileCase> {};

// The result must not depend on where the blocks part the file. Blocks of 1 byte part each CR from
// its LF and split the byte-order mark and the end marks; blocks of 2 and 7 move the seams to
// other places.
TEST_P(FileMends, ByteForByte) {
  const FileCase& file_case = GetParam();
  for (std::size_t block : {512, 1, 2, 7}) {
    // The block size is the only thing that differs between the rounds, so a failure in just one
    // of them points to state lost from one block to the next.
    testing::MendedFile mended = testing::MendFile(file_case.News, false, block);
    EXPECT_EQ(mended.Bytes, file_case.Mended) << "in blocks of " << block;
    EXPECT_EQ(ShownFixes(mended.Fixes), file_case.Fixes) << "in blocks of " << block;
  }
}

INSTANTIATE_TEST_SUITE_P(Fix, FileMends, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FileMends, ManyBlankLinesAfterTheLastItemComeOutAsTheyAre) {
  // More than the mender holds back: memory stays flat, and the file's end stays as it was.
  std::string news = kItem;
  // This adds 80,000 bytes of empty lines. They end in CR LF, so no mend of a line end can hide
  // among the fixes, which must be empty. Three such lines are still removed, as the case
  // EmptyLinesAfterTheLastItem shows.
  for (int line = 0; line < 40000; ++line) news += "\r\n";
  testing::MendedFile mended = testing::MendFile(news);
  EXPECT_EQ(mended.Bytes, news);
  EXPECT_TRUE(mended.Fixes.empty());
}

// The text puts different line ends side by side: "d\n\re" gives "d" ended by LF, then an empty
// line ended by CR, and "e\r\r\n" gives "e" ended by CR, then an empty line ended by CR LF. A CR
// can be judged only once the byte after it is known.
TEST(EditorLines, EndAtLfCrLfAndCrAloneInAnyPieces) {
  const std::string bytes = "a\r\nb\nc\rd\n\re\r\r\nf";
  const std::vector<std::pair<std::string, check::LineEnd>> expected = {
      {"a", check::LineEnd::kCrLf}, {"b", check::LineEnd::kLf},  {"c", check::LineEnd::kCr},
      {"d", check::LineEnd::kLf},   {"", check::LineEnd::kCr},   {"e", check::LineEnd::kCr},
      {"", check::LineEnd::kCrLf},  {"f", check::LineEnd::kNone}};
  // From one byte at a time up to all 15 bytes at once. In pieces of 2 the first piece is "a\r",
  // and its LF comes with the next, yet the two must still make one line end.
  for (std::size_t piece = 1; piece <= bytes.size(); ++piece) {
    check::EditorLines lines;
    std::vector<std::pair<std::string, check::LineEnd>> taken;
    // The pair holds a std::string, so the text is copied during the call and no view into the
    // splitter's memory is kept.
    auto take = [&](std::string_view text, check::LineEnd end) { taken.emplace_back(text, end); };
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      // substr cuts the last piece short where the text runs out: in pieces of 4, the one at byte
      // 12 has 3 bytes.
      lines.Feed(std::string_view(bytes).substr(at, piece), take);
    }
    // The last line, "f", has no line end, so only this call can tell that it is over. Without it
    // that line would be missing from what was taken.
    lines.Finish(take);
    EXPECT_EQ(taken, expected) << "in pieces of " << piece;
  }
}

// Random lines of the kinds sysops' editors save: words and blanks, tabs, end marks, dates, UTF-8
// that code page 437 can write and that it cannot, code page 437 itself, Windows-1252, controls.
class LineMaker {
 public:
  // A fixed seed repeats the same run with the same standard library. Another library may turn the
  // same random numbers into other lines, because the standard leaves the method of
  // uniform_int_distribution open.
  explicit LineMaker(std::uint32_t seed) : random_(seed) {}

  // Joins 0 to 6 pieces, so the line can be empty. A random byte can be a CR, an LF or an
  // end-of-file byte, so the result is not sure to be a single line once it stands in a file.
  std::string Line() {
    // The size must agree with the Below(34) further down: a longer table would have pieces that
    // are never drawn. The NUL is built with a count, since the literal "\0" would make an empty
    // string. The cut-off sequences "\xE2\x94" and "\xC3" can be made whole by the next piece:
    // "\xC3" and then "\x82" is valid UTF-8.
    static const std::array<std::string, 34> kPieces = {"word",
                                                        " ",
                                                        "  ",
                                                        "\t",
                                                        "/***/",
                                                        " /***/",
                                                        "07-03",
                                                        "07-03-2027",
                                                        "Caf\xC3\xA9",
                                                        "\xE2\x80\x94",
                                                        "\xE2\x82\xAC",
                                                        "\xE2\x80\x9C",
                                                        "\xE6\xBC\xA2",
                                                        "\xF0\x9F\x8E\x89",
                                                        "\xC4\xBF",
                                                        "\xC3\x82",
                                                        "\xC2\xA0",
                                                        "\xEF\xBB\xBF",
                                                        "\xC2\x85",
                                                        "K\x94ln",
                                                        "\xC9\xCD\xBB",
                                                        "Caf\xE9",
                                                        "M\xFCnchen",
                                                        "\x93quoted\x94",
                                                        " \x96 ",
                                                        "5 \x80",
                                                        std::string(1, '\0'),
                                                        "\x1b[1m",
                                                        "\x82",
                                                        "\xE1",
                                                        "\xE2\x95\x94\xE2\x95\x90",
                                                        "\xE2\x94",
                                                        "\xC3",
                                                        "x"};
    std::string line;
    std::size_t pieces = Below(7);
    for (std::size_t piece = 0; piece < pieces; ++piece) {
      // About one piece in twelve is a single byte of any value, which reaches bytes and
      // neighbours that the table does not have.
      line += OneIn(12) ? std::string(1, static_cast<char>(Below(256))) : kPieces[Below(34)];
    }
    return line;
  }
  // CR LF comes up in six of eight draws, LF alone and CR alone in one each, so that most files
  // are CR LF files with a few odd line ends in them.
  std::string LineEnd() {
    switch (Below(8)) {
      case 0:
        return "\n";
      case 1:
        return "\r";
      default:
        return "\r\n";
    }
  }
  // Puts a byte-order mark before about one file in eight and then adds 0 to 13 lines, so an empty
  // file and a file of the mark alone are possible.
  std::string File() {
    std::string news = OneIn(8) ? "\xEF\xBB\xBF" : "";
    std::size_t lines = Below(14);
    for (std::size_t line = 0; line < lines; ++line) news += Line() + LineEnd();
    return news;
  }
  // Gives 0 to bound - 1, as the distribution includes both its ends. The bound must be at least
  // 1, since 0 - 1 would wrap round to the largest std::size_t.
  std::size_t Below(std::size_t bound) {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
  }
  bool OneIn(std::size_t chances) { return Below(chances) == 0; }

 private:
  // Every draw moves this state on, so one more or one fewer draw anywhere changes whatever is
  // made after it from the same seed.
  std::mt19937 random_;
};

// The control bytes of the bytes, CR and LF aside, by value.
std::array<std::size_t, 33> ControlBytes(std::string_view bytes) {
  // Slots 0 to 31 count the bytes of that value, and slot 32 counts 0x7F. The slots of CR and LF
  // stay at zero, because mending line ends changes their number on purpose.
  std::array<std::size_t, 33> counts{};
  for (char byte : bytes) {
    // Where char is signed, a byte such as 0x82 is negative. Without this cast it would pass the
    // test below 0x20 and index outside the array.
    auto value = static_cast<unsigned char>(byte);
    if (value == '\r' || value == '\n') continue;
    if (value < 0x20) ++counts[value];
    if (value == 0x7F) ++counts[32];
  }
  return counts;
}

// The search goes on one byte after each find, so overlapping finds would count too. The parts
// counted here, a CR, an LF or the two together, cannot overlap themselves.
std::size_t CountOf(std::string_view bytes, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find(part); at != std::string_view::npos;
       at = bytes.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Compares value by value, so a NUL turned into an ESC fails even though the total stays the same.
// Fewer is allowed, as tabs become blanks and NULs go with a headline's trailing blanks.
void ExpectNoNewControlBytes(std::string_view before, std::string_view after) {
  std::array<std::size_t, 33> had = ControlBytes(before);
  std::array<std::size_t, 33> has = ControlBytes(after);
  for (std::size_t value = 0; value < had.size(); ++value) {
    EXPECT_LE(has[value], had[value]) << "control byte " << value;
  }
}

// Writes the bytes outside 0x20 to 0x7E as hex, so that failure messages can be read on a
// terminal: 0x82 becomes "\x82", from its high half 8 and its low half 2.
std::string Visible(std::string_view bytes) {
  std::string shown;
  for (char byte : bytes) {
    auto value = static_cast<unsigned char>(byte);
    if (value >= 0x20 && value < 0x7F) {
      shown += byte;
    } else {
      constexpr std::string_view kHex = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[value >> 4U];
      shown += kHex[value & 0xFU];
    }
  }
  return shown;
}

// Asks the checker's own functions about a random line and holds the mender to their answer, then
// mends the result again. The two sides must agree on what counts as clean.
TEST(MendProperties, OverRandomLines) {
  LineMaker maker(20270104);
  // Tells the checker that a line comes from a file with the UTF-8 mark. It must go together with
  // the kUtf8WithMark source handed to the mender, or the two would judge the line by different
  // rules.
  const check::FileStart marked{check::FileEncoding::kUtf8WithMark, {}, 3};
  std::size_t clean = 0;
  std::size_t changed = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text = maker.Line();
    // The cast checks nothing, so the bound of 4 has to agree with the values that LineRole has.
    auto role = static_cast<LineRole>(maker.Below(4));
    bool from_mark = maker.OneIn(4);
    TextSource source = from_mark ? TextSource{check::FileEncoding::kUtf8WithMark} : TextSource{};
    check::MendedText mended = check::MendText(text, role, source, 1);
    SCOPED_TRACE(Visible(text) + " as role " + std::to_string(static_cast<int>(role)) +
                 (from_mark ? " in a file with the UTF-8 mark" : ""));

    // Trailing blanks are judged on the line without its NULs, as tiding reads it: "A \0 \0"
    // becomes "A" and two blanks, while "A\0" has none at its end.
    std::string read = text;
    std::erase(read, '\0');
    bool judged = !check::EncodingFindings(text, from_mark ? marked : check::FileStart()).empty() ||
                  check::TabFinding(text, role) ||
                  (role == LineRole::kHeadline && check::TrailingBlanksOf(read) > 0);
    // Only one direction is asserted: a line without findings must come back unchanged. A line
    // with findings may still stay as it was, which is why the changed lines are counted on their
    // own.
    if (!judged) {
      ++clean;
      EXPECT_EQ(Visible(mended.Text), Visible(text));
      EXPECT_TRUE(mended.Fixes.empty());
    }
    if (mended.Text != text) ++changed;
    ExpectNoNewControlBytes(text, mended.Text);
    // The mark goes with the first mend: a second one reads the file as judged line by line.
    check::MendedText again = check::MendText(mended.Text, role, TextSource{}, 1);
    EXPECT_EQ(Visible(again.Text), Visible(mended.Text));
    // The message is built only when the expectation fails, and then there is at least one fix, so
    // the index is valid.
    EXPECT_TRUE(again.Fixes.empty()) << again.Fixes[0].Message;
    // EXPECT does not stop the test. Leaving at the first bad line keeps one fault from being
    // reported for thousands of rounds.
    if (::testing::Test::HasFailure()) return;
  }
  // The lines are of both kinds, in earnest numbers.
  EXPECT_GT(clean, 2000U);
  EXPECT_GT(changed, 2000U);
  std::printf("%zu lines found clean and left as they were, %zu mended\n", clean, changed);
}

struct Reading {
  bool Whole = true;  // tiding reads the whole file without stopping
  // Some headline ends in blanks: a finding of the checker, or with many of them the error
  // no-room-for-box of its frame.
  bool HeadlineBlanks = false;
};

// Reads the file item by item until its end or the first Failure. After a failure HeadlineBlanks
// covers only the items before it, which is enough, since the caller asks for Whole as well.
// Exceptions of other types pass through.
Reading ReadAsTidingDoes(const std::string& news) {
  testing::MemoryHost host;
  host.Files["news"] = news;
  NewsReader reader(host);
  reader.Open("news");
  NewsItem item;
  Reading reading;
  try {
    while (!reader.AtEnd()) {
      reader.ReadItem(item);
      reading.HeadlineBlanks =
          reading.HeadlineBlanks || check::TrailingBlanksOf(item.Headline()) > 0;
    }
  } catch (const Failure&) {
    reading.Whole = false;
  }
  return reading;
}

// Mendable: a finding of a code that --fix mends, or a line end it mends.
bool HasMendableFinding(const std::string& news) {
  // Findings carry their code as a name, so the names are compared. Blank lines after the last
  // item need no code here: tiding takes them for the start of another item and fails, so Whole is
  // already false for such a file.
  for (const testing::PlacedFinding& finding : testing::PieceFindings(news)) {
    for (check::FindingCode code :
         {check::FindingCode::kUtf8, check::FindingCode::kTab, check::FindingCode::kTrailingBlanks,
          check::FindingCode::kByteOrderMark, check::FindingCode::kUtf16}) {
      if (finding.Code == check::NameOf(code)) return true;
    }
  }
  // Looks only at what comes before the first 0x1A, where tiding stops reading. Without such a
  // byte find gives npos, and substr then takes the whole file.
  std::string_view read = std::string_view(news).substr(0, news.find('\x1a'));
  for (std::size_t at = read.find('\n'); at != std::string_view::npos;
       at = read.find('\n', at + 1)) {
    // An LF as the very first byte has no CR before it. The test for 0 must come first, as at - 1
    // would otherwise wrap round. In "a\r\nb\n" the LF at 2 passes and the one at 4 is mendable.
    if (at == 0 || read[at - 1] != '\r') return true;
  }
  return false;
}

// Whether two texts are the same, and if not, where they part, without printing them whole.
::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  // With both ends given, mismatch stops at the end of the shorter text, so a text that only
  // begins like the other parts from it at its own length.
  auto parting = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  auto at = static_cast<std::size_t>(parting.first - expected.begin());
  // Shows up to 20 bytes before the parting; the test keeps the unsigned difference from wrapping
  // near the start. As this is never past the end of either text, substr cannot throw.
  std::size_t from = at < 20 ? 0 : at - 20;
  return ::testing::AssertionFailure()
         << "they part at byte " << at << ": \"" << Visible(expected.substr(from, 60))
         << "\" against \"" << Visible(actual.substr(from, 60)) << "\"";
}

// A byte-order mark before "/***/" on a later line of a UTF-8 file: the mend takes it away, and
// the line then ends its item in the mended file, so the next item's headline is one too.
TEST(MendProperties, ALineThatTheMendMakesAnEndMarkEndsItsItem) {
  const std::string news =
      "\xEF\xBB\xBF"
      "01-04\r\nCaf\xC3\xA9\r\ntext\r\n\xEF\xBB\xBF/***/\xC2\xA0\r\n01-05\r\nHeadline "
      "\r\n/***/\r\n";
  testing::MendedFile mended = testing::MendFile(news);
  testing::MendedFile again = testing::MendFile(mended.Bytes);
  EXPECT_TRUE(SameBytes(mended.Bytes, again.Bytes));
  EXPECT_EQ(ShownFixes(again.Fixes), std::vector<std::string>());
}

TEST(MendProperties, OverRandomAndMutatedFiles) {
  LineMaker maker(20270105);
  testing::NewsGenerator generator(20270106);
  std::vector<std::string> files = {testing::ReadFile(testing::SourceFile("examples/TIDING.TXT"))};
  for (int file = 0; file < 1500; ++file) {
    // Each round adds four files: a random one, a generated one, and a mutation of each. When the
    // last is made, three have been added, so size() - 3 is the random file. With the example that
    // makes 6,001 files.
    files.push_back(maker.File());
    files.push_back(generator.NewsFile());
    files.push_back(generator.Mutated(files.back()));
    files.push_back(generator.Mutated(files[files.size() - 3]));
  }
  std::size_t clean = 0;
  for (const std::string& news : files) {
    SCOPED_TRACE(Visible(news.substr(0, 300)));
    testing::MendedFile mended = testing::MendFile(news);
    testing::MendedFile again = testing::MendFile(mended.Bytes);
    EXPECT_TRUE(SameBytes(mended.Bytes, again.Bytes));
    EXPECT_EQ(ShownFixes(again.Fixes), std::vector<std::string>());
    // The line-end and control-byte checks stop at the first 0x1A, because what follows it is not
    // read as news and may keep its LFs alone.
    std::string_view read = std::string_view(news).substr(0, news.find('\x1a'));
    std::string_view mended_read =
        std::string_view(mended.Bytes).substr(0, mended.Bytes.find('\x1a'));
    ExpectNoNewControlBytes(read, mended_read);
    // Every LF ends a line with the CR before it, and no CR is added but before an LF.
    EXPECT_EQ(CountOf(mended_read, "\n"), CountOf(mended_read, "\r\n"));
    // Taking the CR LF pairs from the CRs leaves the CRs that stand alone. "A\n\rB\r\n" has 2 - 1
    // = 1, and its mend "A\r\n\rB\r\n" has 3 - 2 = 1. A pair holds a CR, so the difference cannot
    // drop below zero.
    EXPECT_LE(CountOf(mended_read, "\r") - CountOf(mended_read, "\r\n"),
              CountOf(read, "\r") - CountOf(read, "\r\n"));
    // A file that tiding reads to its end and in which the checker finds nothing to mend is
    // left as it is.
    Reading reading = ReadAsTidingDoes(news);
    if (reading.Whole && !reading.HeadlineBlanks && !HasMendableFinding(news)) {
      ++clean;
      EXPECT_TRUE(SameBytes(news, mended.Bytes));
      EXPECT_EQ(ShownFixes(mended.Fixes), std::vector<std::string>());
    }
    if (::testing::Test::HasFailure()) return;
  }
  // Guards against a test that passes because hardly any file reached the clean branch.
  EXPECT_GT(clean, 500U);
  std::printf("%zu files mended twice, %zu of them found clean and left as they were\n",
              files.size(), clean);
}

// The text as code points, when it is valid UTF-8.
std::optional<std::u32string> CodePoints(std::string_view text) {
  // An empty text gives an empty string, not nullopt, so callers can tell it from text that is not
  // UTF-8.
  std::u32string points;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = Utf8SequenceAt(text, at);
    // A length of 0 means that no valid sequence starts here. It must end the function, since the
    // loop moves on by this length and would otherwise stand still.
    if (length == 0) return std::nullopt;
    points += CodePointOf(text.substr(at, length));
    at += length;
  }
  return points;
}

TEST(MendProperties, OverRandomUtf16Files) {
  LineMaker maker(20270107);
  std::size_t files = 0;
  // Counts only the files that pass both filters below, so the test covers 500 UTF-16 files
  // however many random ones are thrown away.
  while (files < 500) {
    // Random files often hold broken UTF-8 or code page 437 bytes, which have no code points to
    // write as UTF-16, so those are skipped.
    std::optional<std::u32string> text = CodePoints(maker.File());
    if (!text) continue;
    std::string news = testing::Utf16Of(*text, maker.OneIn(2), maker.OneIn(2));
    // Without its mark, only text of mostly ASCII is known for UTF-16.
    if (check::JudgeFileStart(news).Encoding != check::FileEncoding::kUtf16) continue;
    ++files;
    SCOPED_TRACE(Visible(news.substr(0, 300)));
    testing::MendedFile mended = testing::MendFile(news);
    testing::MendedFile again = testing::MendFile(mended.Bytes);
    EXPECT_TRUE(SameBytes(mended.Bytes, again.Bytes));
    EXPECT_EQ(ShownFixes(again.Fixes), std::vector<std::string>());
    // The control bytes are compared with the text as UTF-8, not with the file: in UTF-16 each
    // ASCII character brings a zero byte, and those would let the mend leave NULs unnoticed.
    std::string utf8;
    for (char32_t point : *text) check::AppendUtf8(point, utf8);
    ExpectNoNewControlBytes(utf8, mended.Bytes);
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace tiding
