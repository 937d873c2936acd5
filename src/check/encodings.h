// The character set a news file was saved in, as the checker judges it: from the file's first
// bytes, a UTF-8 byte-order mark or UTF-16; then line by line, UTF-8 text, or text that looks like
// Windows-1252 (Latin-1). A line is judged by its own bytes alone, so that a byte of code page 437
// on one line does not hide UTF-8 on another.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/limits.h"
#include "check/line_finding.h"
#include "check/unicode_text.h"

namespace tiding::check {

// What some editors write first in a file they save as UTF-8 (Notepad did, before 2019).
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// How many of the file's first bytes JudgeFileStart looks at: the first block.
inline constexpr std::size_t kFileStartBytes = kBlockSize;

enum class FileEncoding {
  kBytes,         // code page 437, or whatever each line shows: judged line by line
  kUtf8WithMark,  // UTF-8 throughout, as its byte-order mark says
  kUtf16,         // two bytes a character; to be decoded before anything else is judged
};

struct FileStart {
  FileEncoding Encoding = FileEncoding::kBytes;
  ByteOrder Order = ByteOrder::kLittleEndian;  // of UTF-16
  std::size_t MarkLength = 0;  // the bytes of the byte-order mark at the start: 0, 2 or 3
  // UTF-8 marks in front of a first line that reads as UTF-16 without them: they stay, for a
  // second --fix would write the file anew without them.
  bool MarksHideUtf16 = false;
};

// Judges the file's first bytes, up to kFileStartBytes of them (all, when the file is shorter):
// a byte-order mark (EF BB BF for UTF-8, FF FE and FE FF for UTF-16), or UTF-16 without one,
// known by the NUL byte beside nearly every character.
FileStart JudgeFileStart(std::string_view first_bytes);

// What a UTF-8 byte-order mark does to the first date line, which tiding reads with the mark's
// bytes in front: its day and month come from the wrong bytes. `first_line` is the file's first
// line as tiding reads it, the mark included, and `start` what the file's first bytes are. At
// the line's first byte.
LineFinding ByteOrderMarkFinding(std::string_view first_line, const FileStart& start);

// The message of the one error a UTF-16 file is. The frame puts the text of the report that
// tiding stops with in front of it, as for its other errors, and gives no finding about the
// file's bytes besides it: its NUL bytes and lone LFs are halves of its characters.
std::string Utf16Message(const FileStart& start);

// The findings about the character set of one line: UTF-8 text, or text that looks like
// Windows-1252. An LF in the line (text to tiding) ends a line for an editor, and each such part
// is judged alone, with at most one finding. For a line of a file with the UTF-8 mark, say so in
// `start`; the mark itself is the finding of ByteOrderMarkFinding, not of this.
std::vector<LineFinding> EncodingFindings(std::string_view line, const FileStart& start);

// The character set that --from names: the text of the lines that stay in doubt is taken for it.
enum class TextFrom { kJudged, kWindows1252, kUtf8 };

// What one editor line's bytes from 80h on are, as far as they tell. UTF-8 is sure where the
// code page 437 reading cannot be meant (no box, block or shade beside another); Windows-1252
// where a byte stands where code page 437 text never puts it; anything else is code page 437, as
// a board's text is unless something shows otherwise.
enum class LineCharset {
  kAscii,        // no byte from 80h on
  kCp437,        // code page 437: a byte of it that neither UTF-8 nor Windows-1252 means there
  kUtf8,         // sure UTF-8
  kMaybeUtf8,    // valid UTF-8 of pairs that code page 437 writes as well ("18\xC2\xB0C")
  kWindows1252,  // a byte that makes no sense as code page 437 there, and none that does
  kMaybe1252,    // neither UTF-8 nor telling: code page 437 unless --from cp1252
};

struct LineJudgement {
  LineCharset Charset = LineCharset::kAscii;
  std::size_t At = std::string_view::npos;  // the byte that tells, for the finding
  bool ValidUtf8 = true;  // every byte from 80h on is part of a valid UTF-8 sequence
  // A pair that code page 437 tells and UTF-8 reads as a letter outside a word: "Uploads\xC4\xBF"
  // is "Uploads\u2500\u2510" or "Uploads\u013f". Such a line is never read as UTF-8.
  bool LetterOutsideWord = false;
};

// What the text of a file is, for --fix: its encoding, --from, and for a file of bytes whether it
// is UTF-8 throughout (Utf8Survey).
struct TextSource {
  FileEncoding Encoding = FileEncoding::kBytes;
  TextFrom From = TextFrom::kJudged;
  bool Utf8Throughout = false;
  bool MarksHideUtf16 = false;  // of FileStart
};

// How --fix reads one editor line of a file of bytes or with the UTF-8 mark, to write it in code
// page 437: as UTF-8, as Windows-1252, or not at all. A line that code page 437 tells is never
// converted; one in doubt only as --from or Utf8Throughout says.
enum class LineReading { kAsItIs, kUtf8, kWindows1252 };
LineReading ReadingOf(std::string_view text, const TextSource& source);

// Whether text written in code page 437 would be taken for UTF-8 by a second mend.
bool ReadsAsUtf8Again(std::string_view cp437);

// Judges one editor line of a file of bytes (no byte-order mark, not UTF-16).
LineJudgement JudgeLine(std::string_view text);

// Whether one editor line of a file with the UTF-8 mark is UTF-8 text: valid, with a character
// other than U+FEFF from 80h on.
bool IsMarkedUtf8Text(std::string_view text);

// The whole text of a file of bytes, up to its first 1Ah, seen as it passes: a file that shows
// sure UTF-8 and no byte that is invalid as UTF-8 is UTF-8 throughout, as a Notepad file is.
class Utf8Survey {
 public:
  void Feed(std::string_view bytes);
  void Finish();
  bool Utf8Throughout() const { return sure_ && !invalid_; }
  // Whether it holds a valid sequence that only a file UTF-8 throughout reads as UTF-8.
  bool HasSequencesInDoubt() const { return in_doubt_; }

 private:
  void Scan(bool at_end);

  std::string pending_;  // the byte before the bytes not yet judged, then those bytes
  bool has_before_ = false;
  bool sure_ = false;
  bool invalid_ = false;
  bool in_doubt_ = false;
  bool ended_ = false;
};

// Where the first byte of one editor line stands that makes no sense there as code page 437 but
// does as Windows-1252: E9h ("\u0398", but "\u00e9") right after a small letter, 93h and 94h
// around a word, 96h between blanks. npos for none. A guess all the same, for such text is valid
// code page 437.
std::size_t TellingWindows1252Byte(std::string_view text);

// Where the first byte of one editor line stands that code page 437 means there and
// Windows-1252 does not: "K\x94ln", "M\x81nchen", "Caf\x82", box characters side by side, a
// sign after a digit ("18\xF8C"). npos for none.
std::size_t TellingCp437Byte(std::string_view text);

}  // namespace tiding::check
