#include "check/encodings.h"

#include <algorithm>
#include <optional>

#include "base/cp437.h"
#include "base/hex_digits.h"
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

bool IsSmallLetter(int byte) { return byte >= 'a' && byte <= 'z'; }
bool IsLetter(int byte) { return IsSmallLetter(byte) || (byte >= 'A' && byte <= 'Z'); }
bool IsDigit(int byte) { return byte >= '0' && byte <= '9'; }

// The byte before and after a place of the text, or -1 at its edge.
int Before(std::string_view text, std::size_t at) { return at > 0 ? ByteAt(text, at - 1) : -1; }
int After(std::string_view text, std::size_t end) {
  return end < text.size() ? ByteAt(text, end) : -1;
}

// How a valid UTF-8 sequence reads, with the bytes beside it.
enum class SequenceReading { kSure, kInDoubt, kSign, kCp437 };

// Code page 437 writes a box, block or shade character beside another as a two-byte sequence
// whose second byte is B0h to BFh ("\xC4\xBF" is "\u2500\u2510", valid UTF-8 for U+013F). Any
// other sequence, and such a pair inside a word ("M\xC3\xB6nchen"), is UTF-8; such a pair between
// a digit and a letter or digit ("18\xC2\xB0C") may be either. Elsewhere it is code page 437, but
// a sign of Latin-1 ("\u00b0", "\u00bd", "\u00f7"), which UTF-8 text puts among blanks as well
// ("20 \xC2\xB0C"), is UTF-8 in a file UTF-8 throughout; a letter never stands there.
SequenceReading ReadingOfSequence(int before, std::string_view sequence, int after) {
  char32_t code_point = CodePointOf(sequence);
  if (code_point == 0xFEFF) return SequenceReading::kCp437;
  if (sequence.size() > 2 || static_cast<unsigned char>(sequence[1]) < 0xB0) {
    return SequenceReading::kSure;
  }
  if (IsLetter(before) && IsLetter(after)) return SequenceReading::kSure;
  bool alphanumeric_before = IsLetter(before) || IsDigit(before);
  bool alphanumeric_after = IsLetter(after) || IsDigit(after);
  if ((IsDigit(before) && alphanumeric_after) || (IsDigit(after) && alphanumeric_before)) {
    return SequenceReading::kInDoubt;
  }
  bool sign = (code_point >= 0xB0 && code_point <= 0xBF) || code_point == 0xF7;
  return sign ? SequenceReading::kSign : SequenceReading::kCp437;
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
  // Not F9h and FAh, code page 437's dots between words ("Files\xFAMail"), and not before a
  // digit, where the signs stand ("x\xF25").
  if (IsOneOf(byte,
              "\xE0\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEB\xEC\xED\xEE\xEF\xF2\xF3\xF4\xF5"
              "\xF6\xF8\xFB\xFC")) {
    return IsLetter(before) && !IsDigit(after);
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

bool IsBoxByte(int byte) { return byte >= 0xB0 && byte <= 0xDF; }
// Code page 437's letters: the accented ones, and \xE1 ("\u00df").
bool IsCp437Letter(int byte) {
  return (byte >= 0x80 && byte <= 0x9A) || (byte >= 0xA0 && byte <= 0xA5) || byte == 0xE1;
}
bool Is1252Letter(unsigned char byte) {
  return IsOneOf(byte, "\x8A\x8C\x8E\x9A\x9C\x9E\x9F\xAA\xBA") ||
         (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7);
}

// Whether the byte at `at`, from 80h on, means something there as code page 437 that it does not
// as Windows-1252: a byte Windows-1252 lacks; a letter of code page 437 in a word ("K\x94ln",
// "\x8Erger"), or at its end ("Caf\x82"), where Windows-1252 has a sign (but an apostrophe, a
// quote, a dash or "\u2122" may stand there); box characters side by side, or a line of a box
// with no letter or digit beside it; a sign beside a digit
// ("18\xF8C", "2\xE3r", "x\xF25"); a dot between words ("Files\xFAMail").
bool MeansCp437(std::string_view text, std::size_t at) {
  unsigned char byte = ByteAt(text, at);
  int before = Before(text, at);
  int after = After(text, at + 1);
  if (!Windows1252CharacterOf(byte)) return true;
  if (IsCp437Letter(byte) && !Is1252Letter(byte)) {
    if (IsLetter(before) && IsLetter(after)) return byte != 0x92;  // "don\x92t"
    if (IsLetter(before) && IsWordEdge(after)) {
      return !IsOneOf(byte, "\x85\x92\x94\x96\x97\x99");
    }
    if (IsWordEdge(before) && IsLetter(after)) return !IsOneOf(byte, "\x84\x91\x93\x96\x97");
    return false;
  }
  if (IsBoxByte(byte)) {
    // A line of a box stands beside another, or alone among blanks and signs.
    auto alphanumeric = [](int side) { return IsLetter(side) || IsDigit(side); };
    return IsBoxByte(before) || IsBoxByte(after) ||
           (byte >= 0xB3 && byte <= 0xDA && !alphanumeric(before) && !alphanumeric(after));
  }
  if (byte == 0xF9 || byte == 0xFA) return IsLetter(before) && IsLetter(after);
  return byte >= 0xE0 && byte != 0xFF && (IsDigit(before) || IsDigit(after));
}

// The date in a box as tiding shows it for a date line: its month and day.
std::string DateShown(std::string_view date_line) {
  std::string day(date_line.substr(0, 2));
  std::optional<std::string_view> month = MonthNameOf(date_line);
  if (!month) return Quoted(day + ".") + " with no month";
  return Quoted(DateInBox(*month, day));
}

bool HasByteFrom80h(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

std::string ShownSequence(std::string_view text, std::size_t at) {
  std::string_view sequence = text.substr(at, Utf8SequenceAt(text, at));
  return "\"" + EscapeControls(sequence) + "\" shows on the board as " + Quoted(sequence);
}

std::string Utf8Message(std::string_view text, std::size_t at) {
  std::string message = "UTF-8 text: " + ShownSequence(text, at);
  Cp437Text written = Utf8AsCp437(text);
  if (written.Unwritable != kNone) {
    return message +
           ", and code page 437 has no form of it and no usual spelling: tiding-check "
           "--fix leaves this line as it is; write it in other characters";
  }
  if (ReadsAsUtf8Again(written.Bytes)) {
    return message +
           "; written in code page 437 this line would read as UTF-8 again, so "
           "tiding-check --fix leaves it as it is";
  }
  return message + "; tiding-check --fix writes it in code page 437";
}

std::string MaybeUtf8Message(std::string_view text, std::size_t at) {
  return "this may be UTF-8 text: " + ShownSequence(text, at) +
         ", or code page 437 as it stands; if the file was saved as UTF-8, tiding-check --fix "
         "--from utf-8 writes it in code page 437";
}

std::string Windows1252Message(std::string_view text, std::size_t at) {
  unsigned char byte = ByteAt(text, at);
  std::string meant;
  AppendUtf8(*Windows1252CharacterOf(byte), meant);
  std::string hex = {HexDigit(byte >> 4U), HexDigit(byte), 'h'};
  std::string message =
      "this looks like Windows-1252 or Latin-1 text rather than code page 437: the byte " + hex +
      ", \"" + meant + "\" there, shows on the board as " + Quoted(text.substr(at, 1));
  if (ReadingOf(Windows1252AsCp437(text).Bytes, {FileEncoding::kBytes, TextFrom::kWindows1252}) !=
      LineReading::kAsItIs) {
    return message +
           "; written in code page 437 this line would look so again, so tiding-check --fix "
           "--from cp1252 leaves it as it is";
  }
  return message +
         "; if the file was saved so, tiding-check --fix --from cp1252 writes it in code page 437";
}

std::optional<LineFinding> PartFinding(std::string_view part, bool file_is_utf8) {
  if (file_is_utf8) {
    if (!IsMarkedUtf8Text(part)) return std::nullopt;
    std::size_t first = 0;
    while (ByteAt(part, first) < 0x80 ||
           CodePointOf(part.substr(first, Utf8SequenceAt(part, first))) == 0xFEFF) {
      first += ByteAt(part, first) < 0x80 ? 1 : Utf8SequenceAt(part, first);
    }
    Cp437Text written = Utf8AsCp437(part);
    std::size_t at = written.Unwritable != kNone ? written.Unwritable : first;
    return LineFinding{Severity::kWarning, FindingCode::kUtf8, 0, at, Utf8Message(part, at)};
  }
  LineJudgement judged = JudgeLine(part);
  switch (judged.Charset) {
    case LineCharset::kUtf8: {
      Cp437Text written = Utf8AsCp437(part);
      std::size_t at = written.Unwritable != kNone ? written.Unwritable : judged.At;
      return LineFinding{Severity::kWarning, FindingCode::kUtf8, 0, at, Utf8Message(part, at)};
    }
    case LineCharset::kMaybeUtf8:
      return LineFinding{Severity::kWarning, FindingCode::kUtf8, 0, judged.At,
                         MaybeUtf8Message(part, judged.At)};
    case LineCharset::kWindows1252:
      return LineFinding{Severity::kWarning, FindingCode::kWindows1252, 0, judged.At,
                         Windows1252Message(part, judged.At)};
    case LineCharset::kAscii:
    case LineCharset::kCp437:
    case LineCharset::kMaybe1252:
      break;
  }
  return std::nullopt;
}

}  // namespace

FileStart JudgeFileStart(std::string_view first_bytes) {
  std::string_view sample = first_bytes.substr(0, kFileStartBytes);
  if (sample.starts_with(kUtf8Mark)) {
    // The first line alone, as the mend judges it: its own line ends stay as they are.
    std::string_view after_marks = first_bytes;
    while (after_marks.starts_with(kUtf8Mark)) after_marks.remove_prefix(kUtf8Mark.size());
    std::string_view first_line = after_marks.substr(0, after_marks.find_first_of("\r\n"));
    return {FileEncoding::kUtf8WithMark,
            {},
            kUtf8Mark.size(),
            JudgeFileStart(first_line).Encoding == FileEncoding::kUtf16};
  }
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

LineFinding ByteOrderMarkFinding(std::string_view first_line, const FileStart& start) {
  std::string_view meant = first_line;
  while (meant.starts_with(kUtf8Mark)) meant.remove_prefix(kUtf8Mark.size());
  return {Severity::kWarning, FindingCode::kByteOrderMark, 0, 0,
          "a UTF-8 byte-order mark (EFh BBh BFh), which some editors write first in a file they "
          "save as UTF-8: tiding reads it as the first bytes of the date line, so that the box "
          "shows " +
              DateShown(first_line) + " where " + DateShown(meant) + " is meant; " +
              (start.MarksHideUtf16
                   ? "tiding-check --fix leaves it, for without it the file would read as UTF-16"
                   : "tiding-check --fix removes it")};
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

LineJudgement JudgeLine(std::string_view text) {
  LineJudgement judged;
  std::size_t first = kNone;
  std::size_t sure = kNone;
  std::size_t in_doubt = kNone;
  std::size_t pair = kNone;
  for (std::size_t at = 0; at < text.size();) {
    if (ByteAt(text, at) < 0x80) {
      ++at;
      continue;
    }
    first = std::min(first, at);
    std::size_t length = Utf8SequenceAt(text, at);
    if (length == 0) {
      judged.ValidUtf8 = false;
      break;
    }
    switch (
        ReadingOfSequence(Before(text, at), text.substr(at, length), After(text, at + length))) {
      case SequenceReading::kSure:
        sure = std::min(sure, at);
        break;
      case SequenceReading::kInDoubt:
        in_doubt = std::min(in_doubt, at);
        break;
      case SequenceReading::kCp437:
        judged.LetterOutsideWord = true;
        pair = std::min(pair, at);
        break;
      case SequenceReading::kSign:
        pair = std::min(pair, at);
        break;
    }
    at += length;
  }
  if (first == kNone) return judged;
  if (judged.ValidUtf8) {
    if (sure != kNone) return {LineCharset::kUtf8, sure, true};
    if (in_doubt != kNone) return {LineCharset::kMaybeUtf8, in_doubt, true};
    judged.Charset = LineCharset::kCp437;
    judged.At = pair;
    return judged;
  }
  if (std::size_t cp437 = TellingCp437Byte(text); cp437 != kNone) {
    return {LineCharset::kCp437, cp437, false};
  }
  if (std::size_t telling = TellingWindows1252Byte(text); telling != kNone) {
    return {LineCharset::kWindows1252, telling, false};
  }
  return {LineCharset::kMaybe1252, first, false};
}

bool IsMarkedUtf8Text(std::string_view text) {
  bool counts = false;
  for (std::size_t at = 0; at < text.size();) {
    if (ByteAt(text, at) < 0x80) {
      ++at;
      continue;
    }
    std::size_t length = Utf8SequenceAt(text, at);
    if (length == 0) return false;
    counts = counts || CodePointOf(text.substr(at, length)) != 0xFEFF;
    at += length;
  }
  return counts;
}

bool ReadsAsUtf8Again(std::string_view cp437) {
  LineCharset charset = JudgeLine(cp437).Charset;
  return charset == LineCharset::kUtf8 || charset == LineCharset::kMaybeUtf8;
}

LineReading ReadingOf(std::string_view text, const TextSource& source) {
  switch (source.Encoding) {
    case FileEncoding::kUtf16:
      return HasByteFrom80h(text) ? LineReading::kUtf8 : LineReading::kAsItIs;
    case FileEncoding::kUtf8WithMark:
      // A line that is not UTF-8 reads as in a file of bytes, which the file is once mended.
      if (IsMarkedUtf8Text(text)) return LineReading::kUtf8;
      return ReadingOf(text, {FileEncoding::kBytes, source.From, false});
    case FileEncoding::kBytes:
      break;
  }
  LineJudgement judged = JudgeLine(text);
  switch (judged.Charset) {
    case LineCharset::kUtf8:
      return LineReading::kUtf8;
    case LineCharset::kMaybeUtf8:
      return source.From == TextFrom::kUtf8 || source.Utf8Throughout ? LineReading::kUtf8
                                                                     : LineReading::kAsItIs;
    case LineCharset::kCp437:
      return judged.ValidUtf8 && !judged.LetterOutsideWord && source.Utf8Throughout
                 ? LineReading::kUtf8
                 : LineReading::kAsItIs;
    case LineCharset::kWindows1252:
    case LineCharset::kMaybe1252:
      return source.From == TextFrom::kWindows1252 ? LineReading::kWindows1252
                                                   : LineReading::kAsItIs;
    case LineCharset::kAscii:
      break;
  }
  return LineReading::kAsItIs;
}

void Utf8Survey::Feed(std::string_view bytes) {
  if (ended_) return;
  std::size_t end = std::min(bytes.find('\x1a'), bytes.size());
  std::string_view text = bytes.substr(0, end);
  if (pending_.size() <= (has_before_ ? 1U : 0U) && !HasByteFrom80h(text)) {
    if (!text.empty()) {
      pending_.assign(1, text.back());
      has_before_ = true;
    }
  } else {
    pending_ += text;
    Scan(false);
  }
  if (end < bytes.size()) Finish();
}

void Utf8Survey::Finish() {
  if (ended_) return;
  Scan(true);
  ended_ = true;
}

void Utf8Survey::Scan(bool at_end) {
  std::size_t at = has_before_ ? 1 : 0;
  while (at < pending_.size()) {
    if (ByteAt(pending_, at) < 0x80) {
      ++at;
      continue;
    }
    std::size_t length = Utf8SequenceAt(pending_, at);
    // A sequence, or the byte after one, may come with the next bytes.
    if (!at_end && (length == 0 ? pending_.size() - at < 4 : at + length == pending_.size())) break;
    if (length == 0) {
      invalid_ = true;
      ++at;
      continue;
    }
    std::string_view sequence = std::string_view(pending_).substr(at, length);
    SequenceReading reading =
        ReadingOfSequence(Before(pending_, at), sequence, After(pending_, at + length));
    sure_ = sure_ || reading == SequenceReading::kSure;
    in_doubt_ =
        in_doubt_ || reading == SequenceReading::kInDoubt || reading == SequenceReading::kSign;
    at += length;
  }
  if (at == 0) return;
  pending_.erase(0, at - 1);
  has_before_ = true;
}

std::size_t TellingCp437Byte(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (ByteAt(text, at) >= 0x80 && MeansCp437(text, at)) return at;
  }
  return kNone;
}

std::size_t TellingWindows1252Byte(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (ByteAt(text, at) >= 0x80 && MakesNoSenseAsCp437(text, at)) return at;
  }
  return kNone;
}

}  // namespace tiding::check
