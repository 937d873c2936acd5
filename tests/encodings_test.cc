// The character sets of news files as sysops' editors save them: what the checker finds, at which
// line and column, and what --fix makes of each, byte for byte. Text of code page 437 that looks
// like nothing else stays clean and unchanged.
#include "check/encodings.h"

#include <gtest/gtest.h>

#include "base/cp437.h"
#include "check/cp437_spelling.h"
#include "check/unicode_text.h"
#include "support/piece_frame.h"
#include "support/source_tree.h"

namespace tiding {
namespace {

using testing::MendFile;
using testing::PieceFindings;
using testing::Utf16Of;

// A file of one item whose headline is the line given.
std::string ItemWithHeadline(const std::string& headline) {
  return "01-03\r\n" + headline + "\r\nSome text\r\n/***/\r\n";
}

struct FindingCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits only, as GoogleTest requires.
  const char* Name;
  std::string News;
  std::string Code;  // of the one finding; empty for a clean file
  std::uint64_t Line;
  std::uint64_t Column;
  std::string Message;  // the message, or a part of it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FindingCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const FindingCase& finding_case, std::ostream* out) { *out << finding_case.Name; }

// A \x escape takes in every hex digit that follows it, so a literal is broken off after the
// escape wherever the next character is a digit or a letter from A to F: "\xB0" "C" is two
// characters, "\xB0C" would be one number too large for a char. The same break is needed in the
// tables further down.
const FindingCase kFindingCases[] = {
    {"NotepadUtf8WithMark",
     "\xEF\xBB\xBF"
     "04/01/2027\r\nTwo more nodes\r\n/***/\r\n",
     "byte-order-mark", 1, 1,
     "a UTF-8 byte-order mark (EFh BBh BFh), which some editors write first in a file they save "
     "as UTF-8: tiding reads it as the first bytes of the date line, so that the box shows "
     "\"April ∩╗.\" where \"January 04.\" is meant; tiding-check --fix removes it"},
    {"MarkBeforeADayAbove12",
     "\xEF\xBB\xBF"
     "15/01/2027\r\nNews\r\n/***/\r\n",
     "byte-order-mark", 1, 1, "the box shows \"∩╗.\" with no month where \"January 15.\" is meant"},
    {"NotepadUnicode", Utf16Of(U"04/01/2027\r\nNews\r\n/***/\r\n", true, true), "utf-16", 1, 1,
     "the file was saved as UTF-16, little-endian (Notepad's \"Unicode\"), as its byte-order mark "
     "FFh FEh shows: two bytes a character, which tiding reads as bytes of code page 437 with "
     "NULs between them; tiding-check --fix writes it in code page 437"},
    {"Utf16BigEndian", Utf16Of(U"04/01/2027\r\nNews\r\n/***/\r\n", false, true), "utf-16", 1, 1,
     "big-endian, as its byte-order mark FEh FFh shows"},
    {"Utf16WithoutMark", Utf16Of(U"04/01/2027\r\nNews\r\n/***/\r\n", true, false), "utf-16", 1, 1,
     "as the NUL byte beside each of its letters shows"},
    {"Utf8Cafe", ItemWithHeadline("Caf\xC3\xA9 reopens"), "utf-8", 2, 4,
     "UTF-8 text: \"é\" shows on the board as \"├⌐\"; tiding-check --fix writes it in code page "
     "437"},
    {"Utf8BesideACp437LineElsewhere",
     "01-03\r\nCaf\x82 opens\r\nWe meet in M\xC3\xBCnchen\r\n/***/\r\n", "utf-8", 3, 13,
     "\"ü\" shows on the board as \"├╝\""},
    {"Utf8CurlyQuotesAndADash", ItemWithHeadline("\xE2\x80\x9CNew\xE2\x80\x9D \xE2\x80\x94 ok"),
     "utf-8", 2, 1, "\"“\" shows on the board as \"ΓÇ£\""},
    {"Utf8Cjk", ItemWithHeadline("\xE6\xBC\xA2\xE5\xAD\x97 and Caf\xC3\xA9"), "utf-8", 2, 1,
     "UTF-8 text: \"漢\" shows on the board as \"µ╝ó\", and code page 437 has no form of it and "
     "no usual spelling: tiding-check --fix leaves this line as it is; write it in other "
     "characters"},
    {"Utf8EmojiAfterTextItCanWrite", ItemWithHeadline("Caf\xC3\xA9 party \xF0\x9F\x8E\x89"),
     "utf-8", 2, 13, "\"🎉\" shows on the board as \"≡ƒÄë\", and code page 437 has no form"},
    {"Utf8C1ControlIsEscaped", ItemWithHeadline("Caf\xC3\xA9 \xC2\x9D"), "utf-8", 2, 7,
     "UTF-8 text: \"\\u009D\" shows on the board as \"┬¥\""},
    {"Windows1252Cafe", ItemWithHeadline("Caf\xE9 reopens"), "windows-1252", 2, 4,
     "this looks like Windows-1252 or Latin-1 text rather than code page 437: the byte E9h, "
     "\"é\" there, shows on the board as \"Θ\"; if the file was saved so, tiding-check --fix "
     "--from cp1252 writes it in code page 437"},
    {"Windows1252Munich", ItemWithHeadline("M\xFCnchen"), "windows-1252", 2, 2,
     "the byte FCh, \"ü\" there, shows on the board as \"ⁿ\""},
    {"Windows1252CurlyQuotes", ItemWithHeadline("He said \x93hello\x94."), "windows-1252", 2, 9,
     "the byte 93h, \"“\" there, shows on the board as \"ô\""},
    {"Windows1252Apostrophe", ItemWithHeadline("don\x92t"), "windows-1252", 2, 4, "\"’\""},
    {"Windows1252Dash", ItemWithHeadline("10 \x96 12"), "windows-1252", 2, 4, "\"–\""},
    {"Windows1252Euro", ItemWithHeadline("5 \x80"), "windows-1252", 2, 3, "\"€\""},
    {"Windows1252Degrees",
     ItemWithHeadline("18\xB0"
                      "C"),
     "windows-1252", 2, 3, "\"°\""},
    {"Windows1252SharpS",
     ItemWithHeadline("Stra\xDF"
                      "e"),
     "windows-1252", 2, 5, "\"ß\""},
    {"Windows1252Enye",
     ItemWithHeadline("Espa\xF1"
                      "a"),
     "windows-1252", 2, 5, "\"ñ\""},
    {"Cp437Koeln", ItemWithHeadline("K\x94ln"), "", 0, 0, ""},
    {"Cp437Boxes", ItemWithHeadline("\xC9\xCD\xCD\xBB \xBA Thank you! \xBA \xC8\xCD\xBC"), "", 0, 0,
     ""},
    {"Cp437BoxCornerAlone", ItemWithHeadline(" \xC4\xBF"), "", 0, 0, ""},
    {"Cp437Shades", ItemWithHeadline("\xB0\xB1\xB2\xDB"), "", 0, 0, ""},
    {"Cp437Accents", ItemWithHeadline("Caf\x82 M\x81nster \x84hnlich Malm\x94 \x93ter"), "", 0, 0,
     ""},
    {"Cp437SharpS",
     ItemWithHeadline("Stra\xE1"
                      "e"),
     "", 0, 0, ""},
    {"Cp437Signs",
     ItemWithHeadline("18\xF8"
                      "C \xF1 2\xF8, 4.7k\xEA, 5 m\xFD, 2\xE3r"),
     "", 0, 0, ""},
};

// Holds nothing, but TEST_P needs a class of its own to hang the parameter on. The instantiated
// tests run under the prefix "Check/", so the plain TESTs below that bear the same suite name form
// a suite apart from these.
class EncodingFindings : public ::testing::TestWithParam<FindingCase> {};

TEST_P(EncodingFindings, AsEditorsSaveTheFile) {
  const FindingCase& finding_case = GetParam();
  std::vector<testing::PlacedFinding> findings = PieceFindings(finding_case.News);
  // A clean file is compared through its printed findings, so a false alarm shows in the failure
  // what was found. The return is needed because the checks below read findings[0].
  if (finding_case.Code.empty()) {
    EXPECT_EQ(testing::Shown(findings), "");
    return;
  }
  // Must be an ASSERT, as the lines below index the first finding. It also holds the checker to
  // one finding for a line, however many characters in it are wrong: the case with two curly
  // quotes and a dash expects a single finding, at the first quote.
  ASSERT_EQ(findings.size(), 1U) << testing::Shown(findings);
  EXPECT_EQ(findings[0].Code, finding_case.Code);
  EXPECT_EQ(findings[0].Line, finding_case.Line);
  EXPECT_EQ(findings[0].Column, finding_case.Column);
  // Looked for as a part of the message, so a case may quote only the words that matter to it. The
  // message itself is UTF-8, with the board's glyphs written as Unicode characters.
  EXPECT_NE(findings[0].Message.find(finding_case.Message), std::string::npos)
      << findings[0].Message;
}

INSTANTIATE_TEST_SUITE_P(Check, EncodingFindings, ::testing::ValuesIn(kFindingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(EncodingFindings, NoneInTheExample) {
  std::string example = testing::ReadFile(testing::SourceFile("examples/TIDING.TXT"));
  EXPECT_EQ(testing::Shown(PieceFindings(example)), "");
}

// The three parts are judged separately, though they are passed as one line: the first is UTF-8,
// the second is code page 437 and gives nothing, the third is Windows-1252. Byte counts from 0
// over the whole line and does not start again after an LF: the first part with its LF takes bytes
// 0 to 5, the second 6 to 10, "M" is 11 and FCh is 12.
TEST(EncodingFindings, OneForEachPartOfALineThatLfsDivide) {
  std::vector<check::LineFinding> findings =
      check::EncodingFindings("Caf\xC3\xA9\nK\x94ln\nM\xFCnchen", check::FileStart());
  ASSERT_EQ(findings.size(), 2U);
  EXPECT_EQ(findings[0].Code, check::FindingCode::kUtf8);
  EXPECT_EQ(findings[0].Byte, 3U);
  EXPECT_EQ(findings[1].Code, check::FindingCode::kWindows1252);
  EXPECT_EQ(findings[1].Byte, 12U);
}

TEST(EncodingFindings, InAFileWithTheMarkAnyCharacterIsUtf8) {
  // "═╗" written as UTF-8 by chance is U+037B, which a CP437 file may well hold.
  check::FileStart marked{check::FileEncoding::kUtf8WithMark, {}, 3};
  // The same two bytes are judged twice, and only the file's start differs. Without the mark, a
  // pair standing alone whose bytes are both line-drawing characters in code page 437 is taken for
  // a drawing; with the mark, the next check wants it reported.
  EXPECT_TRUE(check::EncodingFindings("\xCD\xBB", check::FileStart()).empty());
  EXPECT_EQ(check::EncodingFindings("\xCD\xBB", marked).size(), 1U);
  // The mark itself is not UTF-8 text of the line.
  EXPECT_TRUE(check::EncodingFindings("\xEF\xBB\xBF"
                                      "07-03",
                                      marked)
                  .empty());
}

// What a line's bytes from 80h on tell, and the byte that tells it.
struct JudgedCase {
  const char* Text;
  check::LineCharset Charset;
  // Counted from 0, unlike the columns of the findings, and npos where the line has no byte from
  // 80h on.
  std::size_t At;
};

// The hard cases are two-byte pairs, since in code page 437 the bytes B0h to DFh are shades, lines
// and blocks, and such a pair may be a drawing. The table wants it taken for UTF-8 between two
// letters, as in "K\xC3\xB6ln", for a drawing at a word's end or between blanks, and left open
// between a digit and a letter. A9h is outside that range, so "Caf\xC3\xA9" is sure even at the
// end of its word.
TEST(JudgeLine, TellsSureUtf8FromCodePage437ArtAndWindows1252) {
  using check::LineCharset;
  const JudgedCase cases[] = {
      {"plain", LineCharset::kAscii, std::string_view::npos},
      {"Uploads\xC4\xBF", LineCharset::kCp437, 7},        // "─┐" is U+013F
      {"Total\xC4\xB4 3 areas", LineCharset::kCp437, 5},  // "─┤" is U+0134
      {"a \xC3\xB4 b", LineCharset::kCp437, 2},           // "├┤" between blanks
      {"M\xC3\xBCnchen", LineCharset::kUtf8, 1},          // a second byte below B0h
      {"K\xC3\xB6ln", LineCharset::kUtf8, 1},             // a pair inside a word
      {"Caf\xC3\xA9", LineCharset::kUtf8, 3},
      {"\xE2\x94\x80 box", LineCharset::kUtf8, 0},  // three bytes
      {"18\xC2\xB0"
       "C",
       LineCharset::kMaybeUtf8, 2},  // between a digit and a letter
      {"K\x94ln", LineCharset::kCp437, 1},
      {"Caf\x82 news", LineCharset::kCp437, 3},
      {"Files\xFAMail", LineCharset::kCp437, 5},
      {"Games\xF9News", LineCharset::kCp437, 5},
      {"x\xF2"
       "5",
       LineCharset::kCp437, 1},
      {"18\xF8"
       "C",
       LineCharset::kCp437, 2},
      {"\xC9\xCD\xCD\xBB", LineCharset::kCp437, 0},
      {"M\x81nchen", LineCharset::kCp437, 1},  // a byte Windows-1252 lacks
      {"Caf\xE9 opens", LineCharset::kWindows1252, 3},
      {"don\x92t", LineCharset::kWindows1252, 3},
      {"\x93quoted\x94", LineCharset::kWindows1252, 0},
      {"a \x93 b", LineCharset::kMaybe1252, 2},  // either, and so code page 437
  };
  for (const JudgedCase& judged : cases) {
    check::LineJudgement line = check::JudgeLine(judged.Text);
    EXPECT_EQ(line.Charset, judged.Charset) << judged.Text;
    // The place matters as much as the verdict. For a line of code page 437 it is the first byte
    // from 80h on, as in "\xC9\xCD\xCD\xBB", where it is 0.
    EXPECT_EQ(line.At, judged.At) << judged.Text;
  }
}

// A file is UTF-8 throughout when it shows sure UTF-8 and no byte that is invalid as UTF-8,
// however its bytes come; the text ends at the first 1Ah.
TEST(Utf8Survey, JudgesTheWholeTextInAnyPieces) {
  // The flag is the expected answer for the whole text. In the first file "\xC4\xBF" would be
  // taken for a drawing if its line stood alone, but it is valid UTF-8, so it does not count
  // against the file once "Caf\xC3\xA9" has made it sure. In the second, the single 94h is invalid
  // as UTF-8 and outweighs the sure line before it.
  const std::pair<std::string, bool> files[] = {
      {"Caf\xC3\xA9\r\n18\xC2\xB0"
       "C\r\nUploads\xC4\xBF\r\n",
       true},
      {"Caf\xC3\xA9\r\nK\x94ln\r\n", false},
      {"Uploads\xC4\xBF\r\n18\xC2\xB0"
       "C\r\n",
       false},                        // nothing sure
      {"Caf\xC3\xA9\x1a\x94", true},  // after the 1Ah, not text
      {"K\xC3", false},               // cut off at the end
      {"M\xC3\xBC", false},           // a pair at the end of a word only
      {"\xE2\x82\xAC 5", true},
  };
  for (const auto& [text, throughout] : files) {
    // Pieces of one byte cut every character of several bytes, and those of two and three cut some
    // of them, so the survey has to carry a half-read character from one Feed to the next. No text
    // here may be empty: its size is also a piece length, and a step of 0 would never end the loop
    // below.
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, text.size()}) {
      check::Utf8Survey survey;
      for (std::size_t at = 0; at < text.size(); at += piece) {
        survey.Feed(std::string_view(text).substr(at, piece));
      }
      // Tells the survey that no more bytes come, which is when a character still waiting for its
      // next byte, as in "K\xC3", is known to be cut off. It goes before the question below.
      survey.Finish();
      EXPECT_EQ(survey.Utf8Throughout(), throughout) << text << " in pieces of " << piece;
    }
  }
}

TEST(FileStart, IsJudgedFromTheFirstBytes) {
  struct Case {
    std::string Bytes;
    check::FileEncoding Encoding;
    check::ByteOrder Order;
    std::size_t MarkLength;
  };
  // Bytes that hold a NUL are given with their length, because a std::string made from a bare
  // literal ends at the first NUL. The length has to follow any change of the text: "07-03", a
  // NUL, CR LF, "Head", a NUL, "line" and CR LF make 19.
  const Case cases[] = {
      {"07-03\r\n", check::FileEncoding::kBytes, check::ByteOrder::kLittleEndian, 0},
      {"", check::FileEncoding::kBytes, check::ByteOrder::kLittleEndian, 0},
      {"\xEF\xBB\xBF", check::FileEncoding::kUtf8WithMark, check::ByteOrder::kLittleEndian, 3},
      {"\xFF\xFE", check::FileEncoding::kUtf16, check::ByteOrder::kLittleEndian, 2},
      {std::string("\xFE\xFF\x00"
                   "0",
                   4),
       check::FileEncoding::kUtf16, check::ByteOrder::kBigEndian, 2},
      {Utf16Of(U"07-03\r\n", true, false), check::FileEncoding::kUtf16,
       check::ByteOrder::kLittleEndian, 0},
      {Utf16Of(U"07-03\r\n", false, false), check::FileEncoding::kUtf16,
       check::ByteOrder::kBigEndian, 0},
      // NUL bytes that tiding drops, here and there, are not UTF-16.
      {std::string("07-03\0\r\nHead\0line\r\n", 19), check::FileEncoding::kBytes,
       check::ByteOrder::kLittleEndian, 0},
  };
  for (const Case& c : cases) {
    check::FileStart start = check::JudgeFileStart(c.Bytes);
    EXPECT_EQ(start.Encoding, c.Encoding) << ::testing::PrintToString(c.Bytes);
    // The byte order means something for UTF-16 only. In the other rows it merely fills the field
    // and is not compared.
    if (start.Encoding == check::FileEncoding::kUtf16) {
      EXPECT_EQ(start.Order, c.Order);
    }
    EXPECT_EQ(start.MarkLength, c.MarkLength);
  }
}

TEST(Cp437Spelling, EveryCharacterOfTheCodePageIsItsOwnByte) {
  // Stops at FEh because FFh does not come back as itself. The glyph's UTF-16 unit can be passed
  // on as a code point, since the code page's characters all lie below U+10000 and need no
  // surrogates.
  for (unsigned byte = 0x80; byte <= 0xFE; ++byte) {
    std::optional<std::string_view> written =
        check::Cp437SpellingOf(Cp437GlyphAsUtf16(static_cast<unsigned char>(byte)));
    ASSERT_TRUE(written) << byte;  // NOLINT(bugprone-unchecked-optional-access)
    EXPECT_EQ(*written, std::string(1, static_cast<char>(byte))) << byte;
  }
  // FFh is a no-break space, which is written as a blank.
  EXPECT_EQ(check::Cp437SpellingOf(0xA0), " ");
}

TEST(Cp437Spelling, NeverAControlByte) {
  // Keeps the loop from passing on nothing: if Cp437SpellingOf gave no spelling for any character,
  // no byte would be checked at all, and the count after the loop would fail.
  std::size_t spelled = 0;
  for (char32_t point = 0x80; point < 0x20000; ++point) {
    std::optional<std::string_view> written = check::Cp437SpellingOf(point);
    if (!written) continue;
    ++spelled;
    for (char byte : *written) {
      // Without the cast, a byte from 80h on would be negative where char is signed, and would
      // pass for a control byte in the comparison below.
      auto value = static_cast<unsigned char>(byte);
      // A control byte in a spelling would act in the news file instead of showing: 1Ah ends the
      // text and an LF divides the line.
      EXPECT_FALSE(value < 0x20 || value == 0x7F) << static_cast<std::uint32_t>(point);
    }
  }
  // The code page's 127 characters beyond ASCII and the no-break space, and the spellings.
  EXPECT_GT(spelled, 300U);
  // The glyphs that code page 437 shows for its control bytes are not those bytes.
  for (char32_t glyph : {U'☺', U'♪', U'→', U'•', U'§', U'¶', U'⌂'}) {
    // These are the characters most easily mapped wrongly, since a full table of the code page's
    // glyphs lists them at control bytes: "♪" at 0Dh, "→" at 1Ah. Having no spelling, an empty one
    // or one that starts with a printable byte are all accepted here.
    std::optional<std::string_view> written = check::Cp437SpellingOf(glyph);
    EXPECT_TRUE(!written || written->empty() || static_cast<unsigned char>((*written)[0]) >= 0x20)
        << static_cast<std::uint32_t>(glyph);
  }
}

TEST(Cp437Spelling, TheUsualWays) {
  struct Case {
    char32_t Point;
    // Two kinds of nothing are kept apart: an empty text means that the character is left out, as
    // a zero-width space is, while nullopt means that there is no way to write it.
    std::optional<std::string_view> Written;
  };
  // Where the code page has the character, its own byte is expected; otherwise a near glyph or
  // plain ASCII. So "•" becomes F9h, a dot that is no control byte, the round corner "╭" becomes
  // the square one, DAh, and "ł" loses its stroke.
  const Case cases[] = {
      {U'é', "\x82"},
      {U'ß', "\xE1"},
      {U'½', "\xAB"},
      {U'‘', "'"},
      {U'’', "'"},
      {U'“', "\""},
      {U'”', "\""},
      {U'„', "\""},
      {U'–', "-"},
      {U'—', "-"},
      {U'…', "..."},
      {U'€', "EUR"},
      {0x00A0, " "},
      {0x200B, ""},
      {0x00AD, ""},
      {U'™', "(TM)"},
      {U'©', "(C)"},
      {U'ł', "l"},
      {U'Š', "S"},
      {U'œ', "oe"},
      {U'ã', "a"},
      {U'Ø', "O"},
      {U'•', "\xF9"},
      {U'→', "->"},
      {U'╭', "\xDA"},
      {U'漢', std::nullopt},
      {U'😀', std::nullopt},
      {0x0085, std::nullopt},
      {0xFFFD, std::nullopt},
  };
  for (const Case& c : cases) {
    // Compares the optionals themselves, so an empty spelling and nullopt count as different and a
    // mix-up of the two fails.
    EXPECT_EQ(check::Cp437SpellingOf(c.Point), c.Written) << static_cast<std::uint32_t>(c.Point);
  }
}

TEST(Cp437Spelling, TheReportNamesWhatShowsAsNothing) {
  // Between quotes these would read as "" or " ", as if nothing or a blank had been mended.
  EXPECT_EQ(
      check::Utf8AsCp437("a\u200Bb\uFEFFc\u00AD").Examples,
      "\u27e8U+200B\u27e9 left out, \u27e8U+FEFF\u27e9 left out and \u27e8U+00AD\u27e9 left out");
  // A no-break space does turn into something, a blank, so it is reported with "as" and not as
  // left out. It is still named by its code point, since the character itself would look like the
  // blank it became.
  EXPECT_EQ(check::Utf8AsCp437("x\u00A0y").Examples, "\u27e8U+00A0\u27e9 as \" \"");
  // A character that has its own byte is named alone, as nothing about it changes for the reader;
  // only one that is spelled in another way shows its spelling.
  EXPECT_EQ(check::Utf8AsCp437("Caf\u00E9\u2122").Examples,
            "\"\u00E9\" and \"\u2122\" as \"(TM)\"");
}

// The undefined bytes are 81h, 8Dh, 8Fh, 90h and 9Dh, and they bear on the tests around this one:
// "M\x81nchen" is judged code page 437 because of its 81h, and a line that holds such a byte stays
// unchanged even when Windows-1252 is asked for.
TEST(Cp437Spelling, Windows1252LeavesFiveBytesUndefined) {
  std::size_t undefined = 0;
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (!check::Windows1252CharacterOf(static_cast<unsigned char>(byte))) ++undefined;
  }
  EXPECT_EQ(undefined, 5U);
  EXPECT_EQ(check::Windows1252CharacterOf(0x80), U'€');
  EXPECT_EQ(check::Windows1252CharacterOf(0x93), U'“');
  // From A0h on, Windows-1252 agrees with Latin-1 and each byte is its own code point. The two
  // checks above are from 80h to 9Fh, where the two sets differ.
  EXPECT_EQ(check::Windows1252CharacterOf(0xE9), U'é');
}

TEST(Utf16Decoder, TakesItsBytesInAnyPieces) {
  std::string bytes = Utf16Of(U"Caf\u00E9 \U0001F389!", true, false);
  // The text is 16 bytes long and every piece length from 1 to 16 is tried. Odd lengths cut a
  // two-byte unit in half, and some cuts fall between the two surrogates of the emoji, so the
  // decoder must hold both half a unit and a high surrogate between calls. It appends to utf8,
  // which is why one string gathers all the pieces.
  for (std::size_t piece = 1; piece <= bytes.size(); ++piece) {
    check::Utf16Decoder decoder(check::ByteOrder::kLittleEndian);
    std::string utf8;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      decoder.Decode(std::string_view(bytes).substr(at, piece), utf8);
    }
    decoder.Finish(utf8);
    EXPECT_EQ(utf8, "Caf\xC3\xA9 \xF0\x9F\x8E\x89!") << piece;
  }
}

// What follows a broken character must survive it: a high surrogate followed by "A" gives the
// replacement character and then the "A", which is not swallowed as the missing half.
TEST(Utf16Decoder, ABrokenCharacterIsTheReplacementCharacter) {
  struct Case {
    std::string Bytes;  // big-endian
    std::string Utf8;
  };
  const Case cases[] = {
      {std::string("\xD8\x3D\x00"
                   "A",
                   4),
       "\xEF\xBF\xBD"
       "A"},  // a high surrogate alone
      {std::string("\xDE\x89\x00"
                   "A",
                   4),
       "\xEF\xBF\xBD"
       "A"},  // a low surrogate alone
      {std::string("\x00"
                   "A\xD8\x3D",
                   4),
       "A\xEF\xBF\xBD"},  // cut off at the end
      {std::string("\x00"
                   "A\x00",
                   3),
       "A\xEF\xBF\xBD"},  // an odd byte at the end
  };
  for (const Case& c : cases) {
    check::Utf16Decoder decoder(check::ByteOrder::kBigEndian);
    std::string utf8;
    decoder.Decode(c.Bytes, utf8);
    // In the last two cases only this call can tell that the character is broken: until the end is
    // known, a high surrogate may still get its partner and an odd byte its second half.
    decoder.Finish(utf8);
    EXPECT_EQ(utf8, c.Utf8) << ::testing::PrintToString(c.Bytes);
  }
}

struct MendCase {
  const char* Name;
  std::string News;
  // Stands for --from cp1252 on the command line. It adds to the other mends and does not replace
  // them: UTF-8 lines of such a file are still mended as UTF-8.
  bool FromWindows1252;
  std::string Mended;
  // Each fix as "code line:column message".
  std::vector<std::string> Fixes;
};

void PrintTo(const MendCase& mend_case, std::ostream* out) { *out << mend_case.Name; }

// Gives a fix the form used in the table, such as "utf-8 2:4 UTF-8 text written in code page 437",
// so that code, place and message are compared at once and a mismatch can be read in the failure.
std::string Shown(const check::Fix& fix) {
  return std::string(check::NameOf(fix.Code)) + " " + std::to_string(fix.Line) + ":" +
         std::to_string(fix.Column) + " " + fix.Message;
}

// A file of bytes is mended line by line: a UTF-8 line with one character that has no form stays
// whole as it was, its "é" included. A UTF-16 file cannot stay half as it is, so there such a
// character becomes "?". Columns in UTF-16 files count characters and not bytes: the LF after the
// seven letters of "München" is at column 8. A message names three characters at most and ends in
// "and more" if there are others.
const MendCase kMendCases[] = {
    {"Utf8Cafe",
     ItemWithHeadline("Caf\xC3\xA9 reopens"),
     false,
     ItemWithHeadline("Caf\x82 reopens"),
     {"utf-8 2:4 UTF-8 text written in code page 437: \"é\""}},
    {"Utf8TheUsualWays",
     ItemWithHeadline(
         "\xE2\x80\x9CNew\xE2\x80\x9D \xE2\x80\x93 50\xC2\xA0\xE2\x82\xAC\xE2\x80\xA6"),
     false,
     ItemWithHeadline("\"New\" - 50 EUR..."),
     {"utf-8 2:1 UTF-8 text written in code page 437: \"“\" as \"\"\", \"”\" as \"\"\", \"–\" as "
      "\"-\" and more"}},
    {"Utf8BoxesAndAccents",
     ItemWithHeadline("\xE2\x95\x94\xE2\x95\x90 K\xC3\xB6ln \xC2\xBD"),
     false,
     ItemWithHeadline("\xC9\xCD K\x94ln \xAB"),
     {"utf-8 2:1 UTF-8 text written in code page 437: \"╔\", \"═\", \"ö\" and more"}},
    {"Utf8WithCjkStaysAsItIs",
     ItemWithHeadline("\xE6\xBC\xA2 Caf\xC3\xA9"),
     false,
     ItemWithHeadline("\xE6\xBC\xA2 Caf\xC3\xA9"),
     {}},
    {"NotepadUtf8WithMark",
     "\xEF\xBB\xBF"
     "04/01/2027\r\nCaf\xC3\xA9\r\n/***/\r\n",
     false,
     "04/01/2027\r\nCaf\x82\r\n/***/\r\n",
     {"byte-order-mark 1:1 the UTF-8 byte-order mark removed, so that tiding reads the date line "
      "from its first byte",
      "utf-8 2:4 UTF-8 text written in code page 437: \"é\""}},
    {"NotepadUnicode",
     Utf16Of(U"04/01/2027\r\nCafé — news\r\n/***/\r\n", true, true),
     false,
     "04/01/2027\r\nCaf\x82 - news\r\n/***/\r\n",
     {"utf-16 1:1 the file, saved as UTF-16, written in code page 437",
      "utf-16 2:4 written in code page 437: \"é\" and \"—\" as \"-\""}},
    {"Utf16BigEndianWithoutMark",
     Utf16Of(U"04/01/2027\nMünchen\n/***/\n", false, false),
     false,
     "04/01/2027\r\nM\x81nchen\r\n/***/\r\n",
     {"utf-16 1:1 the file, saved as UTF-16, written in code page 437",
      "lf-line-ends 1:11 the line's end, an LF alone, made CR LF",
      "utf-16 2:2 written in code page 437: \"\xC3\xBC\"",
      "lf-line-ends 2:8 the line's end, an LF alone, made CR LF",
      "lf-line-ends 3:6 the line's end, an LF alone, made CR LF"}},
    // The file is written in code page 437 whole: what it cannot write is a question mark, and
    // the line says so.
    {"Utf16WithAnEmoji",
     Utf16Of(U"01-03\r\nParty 🎉\r\n/***/\r\n", true, true),
     false,
     "01-03\r\nParty ?\r\n/***/\r\n",
     {"utf-16 1:1 the file, saved as UTF-16, written in code page 437",
      "utf-16 2:7 1 character that code page 437 has no form of written as \"?\""}},
    {"Windows1252IsLeftUnlessAsked",
     ItemWithHeadline("Caf\xE9"),
     false,
     ItemWithHeadline("Caf\xE9"),
     {}},
    {"Windows1252WhenAsked",
     ItemWithHeadline("Caf\xE9 M\xFCnchen \x93gut\x94 \x96 5 \x80"),
     true,
     ItemWithHeadline("Caf\x82 M\x81nchen \"gut\" - 5 EUR"),
     {"windows-1252 2:4 Windows-1252 text written in code page 437: \"é\", \"ü\", \"“\" as \"\"\" "
      "and more"}},
    {"Windows1252WithAnUndefinedByteStays",
     ItemWithHeadline("Caf\xE9 \x81"),
     true,
     ItemWithHeadline("Caf\xE9 \x81"),
     {}},
    {"Utf8LinesOfAWindows1252File",
     "01-03\r\nCaf\xE9\r\nCaf\xC3\xA9\r\n/***/\r\n",
     true,
     "01-03\r\nCaf\x82\r\nCaf\x82\r\n/***/\r\n",
     {"windows-1252 2:4 Windows-1252 text written in code page 437: \"é\"",
      "utf-8 3:4 UTF-8 text written in code page 437: \"é\""}},
    {"Cp437StaysAsItIs",
     ItemWithHeadline("K\x94ln \xC9\xCD\xBB Caf\x82 \xE1"),
     false,
     ItemWithHeadline("K\x94ln \xC9\xCD\xBB Caf\x82 \xE1"),
     {}},
};

class EncodingMends : public ::testing::TestWithParam<MendCase> {};

TEST_P(EncodingMends, ByteForByte) {
  const MendCase& mend_case = GetParam();
  // The same file must give the same bytes and the same fixes however it is cut. Blocks of one
  // byte part every CR from its LF, every UTF-16 unit and each byte of the mark; in blocks of 512
  // these short files are read in one go.
  for (std::size_t block : {512, 1, 3}) {
    testing::MendedFile mended = MendFile(mend_case.News, mend_case.FromWindows1252, block);
    EXPECT_EQ(mended.Bytes, mend_case.Mended) << "in blocks of " << block;
    std::vector<std::string> fixes;
    for (const check::Fix& fix : mended.Fixes) fixes.push_back(Shown(fix));
    // Compares the whole list, so a fix too many, one missing or two in the wrong order fails as
    // well. Fixes are expected in the order of the file: in the UTF-16 file with LF ends, the line
    // end at 1:11 comes before the "ü" at 2:2.
    EXPECT_EQ(fixes, mend_case.Fixes) << "in blocks of " << block;
  }
}

INSTANTIATE_TEST_SUITE_P(Fix, EncodingMends, ::testing::ValuesIn(kMendCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(EncodingMends, TheExampleStaysAsItIs) {
  std::string example = testing::ReadFile(testing::SourceFile("examples/TIDING.TXT"));
  testing::MendedFile mended = MendFile(example);
  // A clean file has to come back byte for byte, and the empty list of fixes checked next shows
  // that no change is reported for it either.
  EXPECT_EQ(mended.Bytes, example);
  EXPECT_TRUE(mended.Fixes.empty());
}

}  // namespace
}  // namespace tiding
