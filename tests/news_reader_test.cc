/*
 * Feeds news files held in memory to the reader and compares the items it gives and the point
 * where it stops. A table of small files covers line ends, NUL and end-of-file bytes, end marks,
 * length limits and the seams between 512-byte blocks. In those cases a failure ends the reading,
 * while the later tests hand the reader a reporter, which hears of the stop as the reading goes on
 * to the item's end. The reader has to be opened first, and then AtEnd is asked before each item.
 */
#include "news/news_reader.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/failure_of.h"
#include "support/memory_host.h"

namespace tiding {
namespace {

using namespace std::string_literals;

// What reading a whole news file gives: each item as "date|headline|body|...", and the failure
// that ended the reading, if one did.
struct Reading {
  // Holds the items completed before a failure too, so a case can expect both items and a failure.
  std::vector<std::string> Items;
  std::optional<ErrorCode> Failure;
};

// Puts the bytes in a memory host under the standard news file name, which is the one that Open
// without an argument looks for, and reads items until the end or a failure.
Reading ReadNewsFile(const std::string& bytes) {
  testing::MemoryHost host;
  host.Files[std::string(kNewsFileName)] = bytes;
  NewsReader reader(host);
  reader.Open();
  Reading reading;
  // The lambda fills reading by reference, so what was read before a failure is kept. ReadItem
  // fails before the push_back, so an unfinished item is never listed.
  reading.Failure = testing::ErrorCodeOf([&] {
    // One item serves the whole file, so lines left over from the item before would show up in the
    // next one's text.
    NewsItem item;
    while (!reader.AtEnd()) {
      reader.ReadItem(item);
      std::string text = std::string(item.DateLine()) + "|" + std::string(item.Headline());
      for (std::size_t index = 0; index < item.BodyLineCount(); ++index) {
        text += "|" + std::string(item.BodyLine(index));
      }
      reading.Items.push_back(text);
    }
  });
  reader.Close();
  return reading;
}

// A file's bytes with the items and the failure they must give. An empty Failure means that the
// file was read to its end.
struct ReaderCase {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Items;
  std::optional<ErrorCode> Failure;
};

// The failure expected when the file ends, or an end-of-file byte comes, before an item is
// complete.
constexpr auto kPastEnd = ErrorCode::kInputPastEndOfFile;

// 511 bytes of date line, so that the byte after it is the first of the second block.
const std::string kToBlockEnd(511, 'd');

const ReaderCase kReaderCases[] = {
    {"EmptyFile", "", {}, {}},
    {"FirstByteEndsTheFile",
     "\x1a"
     "01-01\r\nh\r\n/***/\r\n",
     {},
     {}},
    {"EndsAfterEndMarkWithCrLf", "d\r\nh\r\n/***/\r\n", {"d|h|/***/"}, {}},
    {"EndsAfterEndMarkWithCr", "d\rh\r/***/\r", {"d|h|/***/"}, {}},
    {"EndsAfterEndMarkWithNothing", "d\r\nh\r\n/***/", {"d|h|/***/"}, {}},
    {"EndFileByteAfterEndMark",
     "d\r\nh\r\n/***/\r\n\x1a"
     "d\r\nh\r\n/***/\r\n",
     {"d|h|/***/"},
     {}},
    {"EndFileByteInsideAnItem", "d\r\nh\r\nbody\x1a/***/\r\n", {}, kPastEnd},
    {"EndFileByteEndsTheEndMarkLine", "d\r\nh\r\n/***/ x\x1atrailing", {"d|h|/***/ x"}, {}},
    {"BlankLineAfterLastItem", "d\r\nh\r\n/***/\r\n\r\n", {"d|h|/***/"}, kPastEnd},
    {"NulBytesAfterLastItem", "d\r\nh\r\n/***/\r\n\0\0"s, {"d|h|/***/"}, kPastEnd},
    {"EndsInsideAnItem", "d\r\nh\r\ntext\r\n", {}, kPastEnd},
    {"EndsAfterTheDateLine", "d\r\nh\r\n/***/\r\nd2\r\n", {"d|h|/***/"}, kPastEnd},
    {"EndMarkAloneIsTheBody", "d\r\nh\r\n/***/\r\n", {"d|h|/***/"}, {}},
    {"EndMarkWithTextAfterIt", "d\r\nh\r\n/***/ end  \r\n", {"d|h|/***/ end  "}, {}},
    {"BlankBeforeEndMarkIsText",
     "d\r\nh\r\n /***/\r\n/***\r\n/***/\r\n",
     {"d|h| /***/|/***|/***/"},
     {}},
    {"HeadlineAndDateLineAreNeverEndMarks",
     "/***/\r\n/***/\r\n/***/\r\n",
     {"/***/|/***/|/***/"},
     {}},
    {"NulInsideEndMarkIsDropped", "d\r\nh\r\n/**\0*/\r\n"s, {"d|h|/***/"}, {}},
    {"CrCrLfGivesAnEmptyLine", "abc\r\r\ndef\r\n/***/\r\n", {"abc||def|/***/"}, {}},
    {"LfCrInsideALineIsText", "abc\n\rdef\r\nh\r\n/***/\r\n", {"abc\n\rdef|h|/***/"}, {}},
    {"LfAfterCrLfStartsTheNextLine", "\r\n\nabc\r\n/***/\r\n", {"|\nabc|/***/"}, {}},
    {"NulBetweenLfAndCrEndsTheLine", "a\n\0\rh\r\n/***/\r\n"s, {"a\n|h|/***/"}, {}},
    {"LfAloneIsNoLineEnd", "d\nh\n/***/\n", {}, kPastEnd},
    {"CrLfSplitAcrossBlocks", kToBlockEnd + "\r\nh\r\n/***/\r\n", {kToBlockEnd + "|h|/***/"}, {}},
    {"CrAloneSplitAcrossBlocks", kToBlockEnd + "\rh\r/***/\r", {kToBlockEnd + "|h|/***/"}, {}},
    {"LfThenCrSplitAcrossBlocks",
     kToBlockEnd + "\n\rmore\r\nh\r\n/***/\r\n",
     {kToBlockEnd + "\n\rmore|h|/***/"},
     {}},
    // A line that runs past a block's end: its part in the next block ends it, or takes the
    // general rules.
    {"LineRunsIntoTheNextBlock",
     std::string(600, 'd') + "\r\nh\r\n/***/\r\n",
     {std::string(600, 'd') + "|h|/***/"},
     {}},
    {"CrLfStartsTheNextBlock",
     std::string(512, 'd') + "\r\nh\r\n/***/\r\n",
     {std::string(512, 'd') + "|h|/***/"},
     {}},
    {"EndMarkRunsIntoTheNextBlock",
     "d\r\n" + std::string(504, 'h') + "\r\n/***/\r\n",
     {"d|" + std::string(504, 'h') + "|/***/"},
     {}},
    {"NulStartsTheNextBlock",
     std::string(512, 'd') + "\0x\r\nh\r\n/***/\r\n"s,
     {std::string(512, 'd') + "x|h|/***/"},
     {}},
    {"LfThenCrStartTheNextBlock",
     std::string(512, 'd') + "\n\rmore\r\nh\r\n/***/\r\n",
     {std::string(512, 'd') + "\n\rmore|h|/***/"},
     {}},
    {"LfCrLfInTheNextBlock",
     std::string(512, 'd') + "x\n\r\nh\r\nh2\r\n/***/\r\n",
     {std::string(512, 'd') + "x\n\r\nh|h2|/***/"},
     {}},
    {"EndFileByteStartsTheNextBlock",
     "d\r\nh\r\n" + std::string(499, 'b') + "\r\n/***/\x1a",
     {"d|h|" + std::string(499, 'b') + "|/***/"},
     {}},
    {"FileEndsInTheEndMarkAtABlockEnd",
     "d\r\nh\r\n" + std::string(499, 'b') + "\r\n/***/",
     {"d|h|" + std::string(499, 'b') + "|/***/"},
     {}},
    {"FileEndsInAnItemAtABlockEnd", "d\r\nh\r\n" + std::string(506, 'b'), {}, kPastEnd},
    {"LongLineComesBackWhole",
     std::string(300, 'x') + "\r\nh\r\n/***/\r\n",
     {std::string(300, 'x') + "|h|/***/"},
     {}},
    {"LongestLine",
     std::string(32766, 'x') + "\r\nh\r\n/***/\r\n",
     {std::string(32766, 'x') + "|h|/***/"},
     {}},
    {"LineTooLong",
     std::string(32767, 'x') + "\r\nh\r\n/***/\r\n",
     {},
     ErrorCode::kIllegalFunctionCall},
    {"LineTooLongWithoutLineEnd", std::string(40000, 'x'), {}, ErrorCode::kIllegalFunctionCall},
    {"NulBytesDoNotCountTowardsTheLength",
     std::string(32766, 'x') + "\0\0\r\nh\r\n/***/\r\n"s,
     {std::string(32766, 'x') + "|h|/***/"},
     {}},
    {"BytesAbove7FhAndTabsPassUnchanged",
     "\x80\xff\t\x1b\r\nh\r\n/***/\r\n",
     {"\x80\xff\t\x1b|h|/***/"},
     {}},
};

void PrintTo(const ReaderCase& reader_case, std::ostream* out) { *out << reader_case.Name; }

class ReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderCases, GiveTheirItemsAndFailure) {
  // Items and failure are compared separately, so a wrong failure does not hide which items were
  // read.
  Reading reading = ReadNewsFile(GetParam().Bytes);
  EXPECT_EQ(reading.Items, GetParam().Items);
  EXPECT_EQ(reading.Failure, GetParam().Failure);
}

INSTANTIATE_TEST_SUITE_P(NewsReader, ReaderCases, ::testing::ValuesIn(kReaderCases),
                         [](const auto& info) { return std::string(info.param.Name); });

std::string ItemWithBodyLines(std::size_t count) {
  std::string bytes = "01-02\r\nheadline\r\n";
  for (std::size_t line = 1; line < count; ++line) bytes += "line " + std::to_string(line) + "\r\n";
  return bytes + "/***/\r\n";
}

// The largest body that fits. The short item after it shows that the reader goes on normally once
// the limit has been reached.
TEST(NewsReader, ReadsAnItemOfAThousandBodyLines) {
  Reading reading = ReadNewsFile(ItemWithBodyLines(1000) + ItemWithBodyLines(2));
  EXPECT_EQ(reading.Failure, std::nullopt);
  ASSERT_EQ(reading.Items.size(), 2U);
  EXPECT_TRUE(reading.Items[0].ends_with("|line 999|/***/"));
}

// The short item comes first, so that one item in the list shows the failure belongs to the
// second.
TEST(NewsReader, AnItemOfMoreThanAThousandBodyLinesFails) {
  Reading reading = ReadNewsFile(ItemWithBodyLines(2) + ItemWithBodyLines(1001));
  EXPECT_EQ(reading.Items.size(), 1U);
  EXPECT_EQ(reading.Failure, ErrorCode::kSubscriptOutOfRange);
}

TEST(NewsReader, AFailureNamesTheLineOfTheItemItConcerns) {
  struct Case {
    std::string Bytes;
    Cause What;
    std::size_t Line;  // of the item
  };
  const std::string item = "01-02\r\nHeadline\r\n";
  const Case cases[] = {
      {item + "text\r\n", Cause::kNewsEndsInsideItem, 3},
      {item + "text\r\n" + std::string(32767, 'x') + "\r\n/***/\r\n", Cause::kNewsLineTooLong, 3},
      // The first text line too many is the 1,000th.
      {ItemWithBodyLines(1001), Cause::kTooManyLines, 1001},
  };
  for (const Case& c : cases) {
    testing::MemoryHost host;
    host.Files[std::string(kNewsFileName)] = c.Bytes;
    NewsReader reader(host);
    reader.Open();
    NewsItem read;
    std::optional<Failure> failure = testing::FailureOf([&] { reader.ReadItem(read); });
    // Must be an ASSERT: the lines below look into the optional, which they may not do when it is
    // empty.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Cause().What, c.What);
    EXPECT_EQ(failure->Cause().Line, c.Line);
  }
}

// Hears the reader's stops as "too-long 2 40102", "too-many 1001", "ends-inside 4", and the
// lines read on past the first, each as it is kept.
class RecordingReporter final : public ReadingReporter {
 public:
  // Writes the stop as one short string and checks that its address belongs to its cause. The
  // length is added only for a line too long.
  void Stopped(const Failure& failure) override {
    const FailureCause& cause = failure.Cause();
    std::string line = cause.What == Cause::kNewsLineTooLong      ? "too-long "
                       : cause.What == Cause::kTooManyLines       ? "too-many "
                       : cause.What == Cause::kNewsEndsInsideItem ? "ends-inside "
                                                                  : "other ";
    line += std::to_string(cause.Line);
    if (cause.What == Cause::kNewsLineTooLong) line += " " + std::to_string(cause.Length);
    Heard.push_back(line);
    EXPECT_EQ(failure.Where(), cause.What == Cause::kNewsLineTooLong ? Address::kNewsLineTooLong
                               : cause.What == Cause::kTooManyLines  ? Address::kTooManyLines
                                                                    : Address::kNewsEndsInsideItem);
  }
  // A line may arrive in several pieces, so they are joined here until LineEnded tells that the
  // line is whole.
  void ReadOn(std::string_view bytes) override { line_ += bytes; }
  void LineEnded() override {
    // Lines of more than 12 bytes are noted by their length alone, so that the expected lists need
    // not hold 40,000 bytes.
    Heard.push_back("line " +
                    (line_.size() > 12 ? std::to_string(line_.size()) + " bytes" : line_));
    line_.clear();
  }
  std::vector<std::string> Heard;

 private:
  // The bytes heard since the last LineEnded; it must be emptied there, or the next line would
  // begin with them.
  std::string line_;
};

TEST(NewsReader, AReporterHearsEachStopAndTheReadingGoesOnToTheItemsEnd) {
  struct Case {
    std::string Bytes;
    std::vector<std::string> Heard;
  };
  const std::string item = "01-02\r\nHeadline\r\n";
  const std::string long_line = std::string(40000, 'x') + "\0\n\r"s + std::string(100, 'y');
  const std::string next = "03-04\r\nnext\r\n/***/\r\n";
  std::string too_many = ItemWithBodyLines(1001);
  // Makes the end mark a text line of the same 5 bytes, so the item has 1,001 lines of text and
  // stays open for what a case adds.
  too_many.replace(too_many.rfind("/***/"), 5, "line!");
  const Case cases[] = {
      // The line's NUL is dropped and its LF CR kept, and it is counted whole.
      {item + long_line + "\r\n/***/ end\r\n" + next,
       {"line 40102 bytes", "too-long 2 40102", "line /***/ end"}},
      // A line too long can end the item itself; one read on is counted as well.
      {item + "/***/" + long_line + "\r\n" + next, {"line 40107 bytes", "too-long 2 40107"}},
      {item + long_line + "\r\n" + long_line + "\r\n/***/\r\n" + next,
       {"line 40102 bytes", "too-long 2 40102", "line 40102 bytes", "too-long 3 40102",
        "line /***/"}},
      // The file ends inside the item: the last stop, at the line that was to be read.
      {item + long_line + "\r\ntext",
       {"line 40102 bytes", "too-long 2 40102", "line text", "ends-inside 4"}},
      {item + "text\r\n", {"ends-inside 3"}},
      // The line after the most is read whole; the reading goes on to the end mark.
      {too_many + long_line + "\r\n/***/\r\n" + next,
       {"too-many 1001", "line 40102 bytes", "too-long 1003 40102", "line /***/"}},
      {too_many + "/***/\r\n" + next, {"too-many 1001", "line /***/"}},
  };
  for (const Case& c : cases) {
    testing::MemoryHost host;
    host.Files[std::string(kNewsFileName)] = c.Bytes;
    RecordingReporter reporter;
    NewsReader reader(host, &reporter);
    reader.Open();
    NewsItem item;
    // With a reporter ReadItem does not throw on these stops but returns false, after reading on
    // to the end mark or the end of the file.
    EXPECT_FALSE(reader.ReadItem(item));
    EXPECT_EQ(reporter.Heard, c.Heard);
    if (!reader.AtEnd()) {
      // Forgets the first item's stops, so that the empty list below speaks for the second item
      // alone. The next item must come out whole, as if nothing had happened before it.
      reporter.Heard.clear();
      EXPECT_TRUE(reader.ReadItem(item));
      EXPECT_EQ(item.Headline(), "next");
      EXPECT_TRUE(reporter.Heard.empty());
    }
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(NewsReader, AReporterHearsAFurtherLineTooManyAndALineTooLongAtTheMost) {
  // The line after the most is itself too long: both stops, the line's first.
  std::string bytes = ItemWithBodyLines(1001);
  const std::string long_line = std::string(40000, 'x');
  bytes.replace(bytes.rfind("/***/"), 5, long_line);
  testing::MemoryHost host;
  host.Files[std::string(kNewsFileName)] = bytes + "/***/\r\n";
  RecordingReporter reporter;
  NewsReader reader(host, &reporter);
  reader.Open();
  NewsItem item;
  EXPECT_FALSE(reader.ReadItem(item));
  EXPECT_EQ(reporter.Heard, (std::vector<std::string>{"line 40000 bytes", "too-long 1002 40000",
                                                      "too-many 1001", "line /***/"}));
  EXPECT_TRUE(reader.AtEnd());
}

TEST(NewsReader, AtEndConsumesNothingAndStaysTrue) {
  testing::MemoryHost host;
  host.Files[std::string(kNewsFileName)] = "d\r\nh\r\n/***/";
  NewsReader reader(host);
  reader.Open();
  EXPECT_FALSE(reader.AtEnd());
  // Asked twice on purpose: if a call took a byte, the date line "d" read below would be damaged.
  EXPECT_FALSE(reader.AtEnd());
  NewsItem item;
  reader.ReadItem(item);
  EXPECT_EQ(item.DateLine(), "d");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_TRUE(reader.AtEnd());
  // Reading on after the end fails in the same way as a file that ends inside an item, so callers
  // have to ask AtEnd first.
  EXPECT_EQ(testing::ErrorCodeOf([&] { reader.ReadItem(item); }), kPastEnd);
}

TEST(NewsReader, AMissingNewsFileIsNotFound) {
  testing::MemoryHost host;
  NewsReader reader(host);
  // The host holds no files at all, and the failure has to come from Open itself, before any item
  // is asked for.
  EXPECT_EQ(testing::ErrorCodeOf([&] { reader.Open(); }), ErrorCode::kFileNotFound);
}

}  // namespace
}  // namespace tiding
