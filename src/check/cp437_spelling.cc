/*
 * Turns UTF-8 or Windows-1252 text into code page 437, copying ASCII and converting the rest one
 * character at a time. Both converters decode a character, look up the bytes that write it, and
 * let one shared writer append them and keep the counts and the examples for messages. They differ
 * in how they decode, and the UTF-8 one can put a question mark where it would otherwise stop. The
 * lookup asks the spelling tables before the code page's own glyphs, so a spelling wins where both
 * exist. The only state kept between calls is a glyph table, built on first use and not changed
 * after.
 */
#include "check/cp437_spelling.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "base/visible_text.h"
#include "check/shown_text.h"
#include "check/unicode_text.h"

namespace tiding::check {
namespace {

// A run of characters that code page 437 lacks, all spelled the same way.
struct Spelling {
  // Both ends belong to the run. Runs must stay sorted and must not overlap, because they are
  // found by binary search on Last.
  char32_t First;
  char32_t Last;
  // These are code page 437 bytes, not UTF-8: E1h, given for U+03B2, is the byte that shows ß. An
  // empty view means the character is left out, which still counts as written.
  std::string_view Bytes;
};

// In the order of the characters. A no-break space is a blank here, though the code page has one
// (FFh): a board shows it as a blank, and an editor of code page 437 shows FFh as an odd glyph.
constexpr Spelling kSpellings[] = {
    {0x00A0, 0x00A0, " "},    {0x00A6, 0x00A6, "|"},    {0x00A9, 0x00A9, "(C)"},
    {0x00AD, 0x00AD, ""},     {0x00AE, 0x00AE, "(R)"},  {0x00B3, 0x00B3, "^3"},
    {0x00B4, 0x00B4, "'"},    {0x00B9, 0x00B9, "^1"},   {0x00BE, 0x00BE, "3/4"},
    {0x00C0, 0x00C3, "A"},    {0x00C8, 0x00C8, "E"},    {0x00CA, 0x00CB, "E"},
    {0x00CC, 0x00CF, "I"},    {0x00D0, 0x00D0, "D"},    {0x00D2, 0x00D5, "O"},
    {0x00D7, 0x00D7, "x"},    {0x00D8, 0x00D8, "O"},    {0x00D9, 0x00DB, "U"},
    {0x00DD, 0x00DD, "Y"},    {0x00DE, 0x00DE, "TH"},   {0x00E3, 0x00E3, "a"},
    {0x00F0, 0x00F0, "d"},    {0x00F5, 0x00F5, "o"},    {0x00F8, 0x00F8, "o"},
    {0x00FD, 0x00FD, "y"},    {0x00FE, 0x00FE, "th"},   {0x02C6, 0x02C6, "^"},
    {0x02DC, 0x02DC, "~"},    {0x03B2, 0x03B2, "\xE1"}, {0x03BC, 0x03BC, "\xE6"},
    {0x2000, 0x200A, " "},    {0x200B, 0x200F, ""},     {0x2010, 0x2015, "-"},
    {0x2018, 0x201B, "'"},    {0x201C, 0x201F, "\""},   {0x2020, 0x2020, "+"},
    {0x2022, 0x2022, "\xF9"}, {0x2024, 0x2024, "."},    {0x2025, 0x2025, ".."},
    {0x2026, 0x2026, "..."},  {0x202F, 0x202F, " "},    {0x2032, 0x2032, "'"},
    {0x2033, 0x2033, "\""},   {0x2039, 0x2039, "<"},    {0x203A, 0x203A, ">"},
    {0x203C, 0x203C, "!!"},   {0x2044, 0x2044, "/"},    {0x205F, 0x205F, " "},
    {0x2060, 0x2060, ""},     {0x20AC, 0x20AC, "EUR"},  {0x2122, 0x2122, "(TM)"},
    {0x2126, 0x2126, "\xEA"}, {0x2190, 0x2190, "<-"},   {0x2192, 0x2192, "->"},
    {0x2194, 0x2194, "<->"},  {0x21D0, 0x21D0, "<="},   {0x21D2, 0x21D2, "=>"},
    {0x2211, 0x2211, "\xE4"}, {0x2212, 0x2212, "-"},    {0x2215, 0x2215, "/"},
    {0x256D, 0x256D, "\xDA"}, {0x256E, 0x256E, "\xBF"}, {0x256F, 0x256F, "\xD9"},
    {0x2570, 0x2570, "\xC0"}, {0x3000, 0x3000, " "},    {0xFEFF, 0xFEFF, ""},
};

// The letters of Latin Extended-A (U+0100 to U+017F) without their marks, as they are written
// where the marks cannot be.
constexpr std::array<std::string_view, 128> kLatinExtendedA = {
    "A", "a", "A",  "a",  "A", "a", "C", "c", "C", "c",  "C", "c", "C", "c", "D", "d",  // 0100
    "D", "d", "E",  "e",  "E", "e", "E", "e", "E", "e",  "E", "e", "G", "g", "G", "g",  // 0110
    "G", "g", "G",  "g",  "H", "h", "H", "h", "I", "i",  "I", "i", "I", "i", "I", "i",  // 0120
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L",  "l", "L", "l", "L", "l", "L",  // 0130
    "l", "L", "l",  "N",  "n", "N", "n", "N", "n", "'n", "N", "n", "O", "o", "O", "o",  // 0140
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r",  "S", "s", "S", "s", "S", "s",  // 0150
    "S", "s", "T",  "t",  "T", "t", "T", "t", "U", "u",  "U", "u", "U", "u", "U", "u",  // 0160
    "U", "u", "U",  "u",  "W", "w", "Y", "y", "Y", "Z",  "z", "Z", "z", "Z", "z", "s",  // 0170
};

// Windows-1252 from 80h to 9Fh; 0 where it defines nothing.
constexpr std::array<char16_t, 32> kWindows1252Punctuation = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

// Every byte once, so that a byte can be given as a view.
constexpr auto kEveryByte = [] {
  std::array<char, 256> bytes{};
  for (std::size_t index = 0; index < bytes.size(); ++index)
    bytes[index] = static_cast<char>(index);
  return bytes;
}();

// The bytes from 80h on, by the character each shows: those are the code page's characters
// beyond ASCII that are not control bytes.
const std::vector<std::pair<char16_t, unsigned char>>& BytesByGlyph() {
  // Built once, on the first call, even if several threads make it together.
  static const std::vector<std::pair<char16_t, unsigned char>> kTable = [] {
    std::vector<std::pair<char16_t, unsigned char>> table;
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
      table.emplace_back(Cp437GlyphAsUtf16(static_cast<unsigned char>(byte)),
                         static_cast<unsigned char>(byte));
    }
    // Ordered by character and then by byte, as the binary search in Cp437SpellingOf needs.
    std::sort(table.begin(), table.end());
    return table;
  }();
  return kTable;
}

// Up to three distinct characters for a message, then whether there were more.
class Examples {
 public:
  void Add(std::string_view character, std::string_view written, bool spelled) {
    // An invisible character between quotes would read as nothing at all.
    char32_t point = CodePointOf(character);
    std::string example = IsInvisibleCodePoint(point) ? CodePointName(point)
                                                      : "\"" + EscapeControls(character) + "\"";
    // A character with its own byte is shown bare. For U+20AC the words "as" and EUR follow, and
    // for U+200B, whose spelling is empty, "left out".
    if (spelled) example += written.empty() ? " left out" : " as " + Quoted(written);
    // Looked for before the limit is tested, so a repeat of one of the three shown does not claim
    // that there were more.
    if (std::find(shown_.begin(), shown_.end(), example) != shown_.end()) return;
    if (shown_.size() == kMost) {
      more_ = true;
      return;
    }
    shown_.push_back(std::move(example));
  }
  std::string Text() const {
    std::string text;
    for (std::size_t index = 0; index < shown_.size(); ++index) {
      // Two examples join as "a and b". When more were dropped the last joint is a comma too,
      // giving "a, b, c and more".
      if (index > 0) text += index + 1 == shown_.size() && !more_ ? " and " : ", ";
      text += shown_[index];
    }
    return more_ ? text + " and more" : text;
  }

 private:
  static constexpr std::size_t kMost = 3;
  std::vector<std::string> shown_;
  bool more_ = false;
};

// Writes one character of the text; false when it has no form.
bool Write(char32_t point, std::string_view as_utf8, Cp437Text& text, Examples& examples) {
  // Neither the text nor the examples change before this lookup succeeds, so after false the
  // caller can stop or write a "?" with the counts still right.
  std::optional<std::string_view> written = Cp437SpellingOf(point);
  if (!written) return false;
  text.Bytes += *written;
  ++text.Written;
  // A character has its own byte only when the single byte written shows that same character.
  // U+00E9 gives 82h, which shows é; U+2013 gives "-", which shows U+002D, so it counts as
  // spelled. The cast loses nothing, since the lookup finds nothing above U+FFFF.
  bool own = written->size() == 1 && Cp437GlyphAsUtf16(static_cast<unsigned char>((*written)[0])) ==
                                         static_cast<char16_t>(point);
  if (!own) ++text.Spelled;
  examples.Add(as_utf8, *written, !own);
  return true;
}

}  // namespace

std::optional<std::string_view> Cp437SpellingOf(char32_t point) {
  // 7Fh is excluded as a control byte. The views returned here and below point into static tables,
  // so they outlive the call.
  if (point >= 0x20 && point < 0x7F) return std::string_view(&kEveryByte[point], 1);
  // The table has one entry per character from U+0100 on: U+0141 is entry 65, "L".
  if (point >= 0x100 && point < 0x180) return kLatinExtendedA[point - 0x100];
  // Finds the first run that ends at or after the character; the test of First then tells a hit
  // from a gap. U+2013 lands in the run 2010 to 2015 and gives "-", while U+2016 lands on the run
  // that starts at 2018 and has no spelling.
  const auto* spelling =
      std::lower_bound(std::begin(kSpellings), std::end(kSpellings), point,
                       [](const Spelling& run, char32_t p) { return run.Last < p; });
  if (spelling != std::end(kSpellings) && spelling->First <= point) return spelling->Bytes;
  // Must come before the cast to 16 bits below, which would cut U+100E9 to U+00E9 and write it as
  // é.
  if (point > 0xFFFF) return std::nullopt;
  const auto& glyphs = BytesByGlyph();
  // Paired with byte 0, which is below the bytes in the table, the search lands on the character's
  // own entry if it has one.
  auto glyph =
      std::lower_bound(glyphs.begin(), glyphs.end(),
                       std::pair<char16_t, unsigned char>(static_cast<char16_t>(point), 0));
  if (glyph == glyphs.end() || glyph->first != point) return std::nullopt;
  return std::string_view(&kEveryByte[glyph->second], 1);
}

std::optional<char32_t> Windows1252CharacterOf(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  // 93h is entry 19, U+201C, which is later spelled as a straight quote.
  char16_t point = kWindows1252Punctuation[byte - 0x80];
  if (point == 0) return std::nullopt;
  return point;
}

namespace {

Cp437Text WrittenFromUtf8(std::string_view text, bool question_marks) {
  Cp437Text written;
  Examples examples;
  for (std::size_t at = 0; at < text.size();) {
    // ASCII is copied without a lookup, control bytes and line ends included, and enters none of
    // the counts.
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      written.Bytes += text[at++];
      continue;
    }
    std::size_t length = Utf8SequenceAt(text, at);
    std::string_view sequence = text.substr(at, length);
    // The length is tested first, so a byte that starts no valid sequence is not decoded.
    if (length == 0 || !Write(CodePointOf(sequence), sequence, written, examples)) {
      if (!question_marks) {
        // An offset in bytes of the input, not in characters; Bytes ends with what came before it.
        written.Unwritable = at;
        break;
      }
      written.Bytes += '?';
      ++written.Replaced;
      // An invalid byte has length 0, and stepping over at least one byte keeps the loop moving. A
      // four-byte emoji is passed over whole and becomes one "?".
      length = std::max<std::size_t>(length, 1);
    }
    at += length;
  }
  written.Examples = examples.Text();
  return written;
}

}  // namespace

Cp437Text Utf8AsCp437(std::string_view text) { return WrittenFromUtf8(text, false); }

Cp437Text Utf8AsCp437OrQuestionMarks(std::string_view text) { return WrittenFromUtf8(text, true); }

Cp437Text Windows1252AsCp437(std::string_view text) {
  Cp437Text written;
  Examples examples;
  for (std::size_t at = 0; at < text.size(); ++at) {
    auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      written.Bytes += text[at];
      continue;
    }
    std::optional<char32_t> point = Windows1252CharacterOf(byte);
    std::string as_utf8;
    // Examples are kept as UTF-8 whatever the input was, so the character is encoded for them.
    if (point) AppendUtf8(*point, as_utf8);
    // An undefined byte such as 81h stops the conversion just as a character with no form does.
    if (!point || !Write(*point, as_utf8, written, examples)) {
      written.Unwritable = at;
      break;
    }
  }
  // Set after an early stop too, so the examples cover what was written before it.
  written.Examples = examples.Text();
  return written;
}

}  // namespace tiding::check
