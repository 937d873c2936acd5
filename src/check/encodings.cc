#include "check/encodings.h"

#include <optional>

#include "base/cp437.h"
#include "base/visible_text.h"
#include "bulletin/box_layout.h"
#include "bulletin/item_heading.h"
#include "check/cp437_spelling.h"
#include "check/shown_text.h"

namespace tiding::check {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

unsigned char ByteAt(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]);
}

// What an editor that saves UTF-8 writes in a board's text: accented letters, punctuation, dashes
// and quotes, currency signs, arrows, mathematical signs, box characters and shapes, CJK, emoji.
// Code page 437 text makes valid UTF-8 too, now and then (the bytes of "═╗" are U+037B), but
// seldom one of these.
bool IsLikelyText(char32_t point) {
  return (point >= 0xA0 && point <= 0x24F) || (point >= 0x2000 && point <= 0x23FF) ||
         (point >= 0x2500 && point <= 0x27BF) || (point >= 0x3000 && point <= 0x9FFF) ||
         (point >= 0xAC00 && point <= 0xD7A3) || (point >= 0xFF00 && point <= 0xFFEF) ||
         point >= 0x1F000;
}

bool IsSmallLetter(int byte) { return byte >= 'a' && byte <= 'z'; }
bool IsLetter(int byte) { return IsSmallLetter(byte) || (byte >= 'A' && byte <= 'Z'); }
bool IsDigit(int byte) { return byte >= '0' && byte <= '9'; }

// Both bytes of a two-byte sequence whose second byte is B0h to BFh are box characters in code
// page 437 ("─┐" is U+013F): such a pair is UTF-8 only beside a letter or a digit, as "ö" is in
// "Köln" and "°" in "18°C".
bool CountsAsText(std::string_view text, std::size_t at, std::size_t length, bool file_is_utf8) {
  char32_t point = CodePointOf(text.substr(at, length));
  if (point == 0xFEFF) return false;
  if (file_is_utf8) return true;
  if (!IsLikelyText(point)) return false;
  if (length != 2 || ByteAt(text, at + 1) < 0xB0) return true;
  auto is_alphanumeric = [](int byte) { return IsLetter(byte) || IsDigit(byte); };
  return (at > 0 && is_alphanumeric(ByteAt(text, at - 1))) ||
         (at + 2 < text.size() && is_alphanumeric(ByteAt(text, at + 2)));
}

// Where a word begins or ends: the line's edge (-1), or ASCII that is neither letter nor digit.
bool IsWordEdge(int byte) { return byte < 0x80 && !IsLetter(byte) && !IsDigit(byte); }
// The line's edge or a blank.
bool IsSpace(int byte) { return byte == -1 || byte == ' '; }

// A curly quote of Windows-1252 that opens at `at` and is closed by `closing` later in the text,
// at the end of a word: code page 437 reads them as letters ("ôHelloö"), which no word is.
bool OpensQuotedWords(std::string_view text, std::size_t at, unsigned char closing) {
  for (std::size_t end = at + 2; end < text.size(); ++end) {
    if (ByteAt(text, end) != closing) continue;
    int before = ByteAt(text, end - 1);
    int after = end + 1 < text.size() ? ByteAt(text, end + 1) : -1;
    if (!IsSpace(before) && IsWordEdge(after)) return true;
  }
  return false;
}

bool IsOneOf(unsigned char byte, std::string_view bytes) {
  return bytes.find(static_cast<char>(byte)) != std::string_view::npos;
}

// Whether the byte at `at`, from 80h on, makes no sense as code page 437 where it stands, but
// does as a character of Windows-1252. Code page 437's own letters stand among letters ("K\x94ln",
// "Caf\x82"), its box characters among box characters and blanks, its Greek and mathematical
// signs after digits and blanks ("18\xF8C", "2\xE3r"); the bytes below are those that Windows-1252
// text puts where code page 437 text does not.
bool MakesNoSenseAsCp437(std::string_view text, std::size_t at) {
  unsigned char byte = ByteAt(text, at);
  int before = at > 0 ? ByteAt(text, at - 1) : -1;
  int after = at + 1 < text.size() ? ByteAt(text, at + 1) : -1;
  // A small letter with an accent (é, ü, ô), read as a Greek or mathematical sign (Θ, ⁿ, ⌠)
  // right after a letter. Not E1h, which is "ß" in code page 437 as well ("Stra\xE1e").
  if (IsOneOf(byte,
              "\xE0\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEB\xEC\xED\xEE\xEF\xF2\xF3\xF4\xF5"
              "\xF6\xF8\xF9\xFA\xFB\xFC")) {
    return IsLetter(before);
  }
  // The same, for signs that follow a letter in code page 437 text too ("4.7k\xEA", "x\xF1y",
  // "m\xFD"), and a capital letter with an accent or ß (Ü, ß), read as a box character: only
  // inside a word.
  if (IsOneOf(byte, "\xEA\xF0\xF1\xFD\xFE") || (byte >= 0xC0 && byte <= 0xDF && byte != 0xD7)) {
    return IsLetter(before) && IsLetter(after);
  }
  switch (byte) {
    case 0xB0:  // the degree sign, read as "░" after a digit ("18\xB0C")
      return IsDigit(before) && !IsDigit(after);
    case 0x80:  // the euro sign, read as "Ç" beside a number or as a word of its own
      return IsDigit(before) || IsDigit(after) || (IsSpace(before) && IsSpace(after));
    case 0x93:  // “ opening words that ” closes, read as "ô" before a word and "ö" after it
      return IsWordEdge(before) && !IsWordEdge(after) && OpensQuotedWords(text, at, 0x94);
    case 0x84:  // „ opening words that “ closes, read as "ä" and "ô"
      return IsWordEdge(before) && !IsWordEdge(after) && OpensQuotedWords(text, at, 0x93);
    case 0x96:  // the en and em dashes, read as "û" and "ù" standing alone or between digits
    case 0x97:
      return (IsSpace(before) && IsSpace(after)) || (IsDigit(before) && IsDigit(after));
    case 0x95:  // the bullet, read as "ò" standing alone
      return IsSpace(before) && IsSpace(after);
    default:
      // ’, š, ž, œ, Ž, ™, read as a capital letter or a currency sign after a small letter
      // ("don\x92t", "Tiding\x99").
      return IsOneOf(byte, "\x8E\x92\x99\x9A\x9C\x9E") && IsSmallLetter(before);
  }
}

// The date in a box as tiding shows it for a date line: its month and day.
std::string DateShown(std::string_view date_line) {
  std::string day(date_line.substr(0, 2));
  std::optional<std::string_view> month = MonthNameOf(date_line);
  if (!month) return Quoted(day + ".") + " with no month";
  return Quoted(DateInBox(*month, day));
}

std::string Utf8Message(std::string_view text, std::size_t at) {
  std::size_t length = Utf8SequenceAt(text, at);
  std::string_view sequence = text.substr(at, length);
  std::string message =
      "UTF-8 text: \"" + EscapeControls(sequence) + "\" shows on the board as " + Quoted(sequence);
  Cp437Text written = Utf8AsCp437(text);
  if (written.Unwritable != kNone) {
    return message +
           ", and code page 437 has no form of it and no usual spelling: tiding-check "
           "--fix leaves this line as it is; write it in other characters";
  }
  if (IsUtf8Text(written.Bytes, false)) {
    return message +
           "; written in code page 437 this line would read as UTF-8 again, so "
           "tiding-check --fix leaves it as it is";
  }
  return message + "; tiding-check --fix writes it in code page 437";
}

std::string Windows1252Message(std::string_view text, std::size_t at) {
  unsigned char byte = ByteAt(text, at);
  std::string meant;
  AppendUtf8(*Windows1252CharacterOf(byte), meant);
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string hex = {kHex[byte >> 4U], kHex[byte & 0xFU], 'h'};
  return "this looks like Windows-1252 or Latin-1 text rather than code page 437: the byte " + hex +
         ", \"" + meant + "\" there, shows on the board as " + Quoted(text.substr(at, 1)) +
         "; if the file was saved so, tiding-check --fix --from cp1252 writes it in code page 437";
}

std::optional<LineFinding> PartFinding(std::string_view part, bool file_is_utf8) {
  if (IsUtf8Text(part, file_is_utf8)) {
    std::size_t first = 0;
    while (ByteAt(part, first) < 0x80 ||
           !CountsAsText(part, first, Utf8SequenceAt(part, first), true)) {
      first += Utf8SequenceAt(part, first);
    }
    Cp437Text written = Utf8AsCp437(part);
    std::size_t at = written.Unwritable != kNone ? written.Unwritable : first;
    return LineFinding{Severity::kWarning, kUtf8Code, 0, at, Utf8Message(part, at)};
  }
  std::size_t telling = TellingWindows1252Byte(part);
  if (telling == kNone) return std::nullopt;
  return LineFinding{Severity::kWarning, kWindows1252Code, 0, telling,
                     Windows1252Message(part, telling)};
}

}  // namespace

FileStart JudgeFileStart(std::string_view first_bytes) {
  std::string_view sample = first_bytes.substr(0, kFileStartBytes);
  if (sample.starts_with(kUtf8Mark)) return {FileEncoding::kUtf8WithMark, {}, kUtf8Mark.size()};
  if (sample.starts_with("\xFF\xFE")) return {FileEncoding::kUtf16, ByteOrder::kLittleEndian, 2};
  if (sample.starts_with("\xFE\xFF")) return {FileEncoding::kUtf16, ByteOrder::kBigEndian, 2};
  // Text of ASCII characters in UTF-16 has a NUL beside each; three pairs in four of them with
  // the NUL on the same side is UTF-16, whatever the other characters are.
  std::size_t pairs = sample.size() / 2;
  std::size_t nul_second = 0;
  std::size_t nul_first = 0;
  for (std::size_t pair = 0; pair < pairs; ++pair) {
    bool first_nul = sample[2 * pair] == '\0';
    bool second_nul = sample[2 * pair + 1] == '\0';
    nul_second += !first_nul && second_nul ? 1 : 0;
    nul_first += first_nul && !second_nul ? 1 : 0;
  }
  if (pairs >= 2 && nul_second * 4 >= pairs * 3) {
    return {FileEncoding::kUtf16, ByteOrder::kLittleEndian, 0};
  }
  if (pairs >= 2 && nul_first * 4 >= pairs * 3) {
    return {FileEncoding::kUtf16, ByteOrder::kBigEndian, 0};
  }
  return {};
}

LineFinding ByteOrderMarkFinding(std::string_view first_line) {
  std::string_view meant = first_line;
  while (meant.starts_with(kUtf8Mark)) meant.remove_prefix(kUtf8Mark.size());
  return {Severity::kWarning, kByteOrderMarkCode, 0, 0,
          "a UTF-8 byte-order mark (EFh BBh BFh), which some editors write first in a file they "
          "save as UTF-8: tiding reads it as the first bytes of the date line, so that the box "
          "shows " +
              DateShown(first_line) + " where " + DateShown(meant) +
              " is meant; tiding-check --fix removes it"};
}

std::string Utf16Message(const FileStart& start) {
  bool little = start.Order == ByteOrder::kLittleEndian;
  std::string how = start.MarkLength > 0
                        ? little ? "its byte-order mark FFh FEh" : "its byte-order mark FEh FFh"
                        : "the NUL byte beside each of its letters";
  return std::string("the file was saved as UTF-16, ") +
         (little ? "little-endian (Notepad's \"Unicode\")" : "big-endian") + ", as " + how +
         " shows: two bytes a character, which tiding reads as bytes of code page 437 with NULs "
         "between them; tiding-check --fix writes it in code page 437";
}

std::vector<LineFinding> EncodingFindings(std::string_view line, const FileStart& start) {
  std::vector<LineFinding> findings;
  bool file_is_utf8 = start.Encoding != FileEncoding::kBytes;
  for (std::size_t from = 0; from <= line.size();) {
    std::size_t end = std::min(line.find('\n', from), line.size());
    if (std::optional<LineFinding> found =
            PartFinding(line.substr(from, end - from), file_is_utf8)) {
      found->Byte += from;
      findings.push_back(std::move(*found));
    }
    from = end + 1;
  }
  return findings;
}

bool IsUtf8Text(std::string_view text, bool file_is_utf8) {
  bool counts = false;
  for (std::size_t at = 0; at < text.size();) {
    if (ByteAt(text, at) < 0x80) {
      ++at;
      continue;
    }
    std::size_t length = Utf8SequenceAt(text, at);
    if (length == 0) return false;
    counts = counts || CountsAsText(text, at, length, file_is_utf8);
    at += length;
  }
  return counts;
}

std::size_t TellingWindows1252Byte(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (ByteAt(text, at) >= 0x80 && MakesNoSenseAsCp437(text, at)) return at;
  }
  return kNone;
}

}  // namespace tiding::check
