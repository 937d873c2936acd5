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
};

// Judges the file's first bytes, up to kFileStartBytes of them (all, when the file is shorter):
// a byte-order mark (EF BB BF for UTF-8, FF FE and FE FF for UTF-16), or UTF-16 without one,
// known by the NUL byte beside nearly every character.
FileStart JudgeFileStart(std::string_view first_bytes);

// What a UTF-8 byte-order mark does to the first date line, which tiding reads with the mark's
// bytes in front: its day and month come from the wrong bytes. `first_line` is the file's first
// line as tiding reads it, the mark included. At the line's first byte.
LineFinding ByteOrderMarkFinding(std::string_view first_line);

// The message of the one error a UTF-16 file is. The frame puts the text of the report that
// tiding stops with in front of it, as for its other errors, and gives no finding about the
// file's bytes besides it: its NUL bytes and lone LFs are halves of its characters.
std::string Utf16Message(const FileStart& start);

// The findings about the character set of one line: UTF-8 text, or text that looks like
// Windows-1252. An LF in the line (text to tiding) ends a line for an editor, and each such part
// is judged alone, with at most one finding. For a line of a file with the UTF-8 mark, say so in
// `start`; the mark itself is the finding of ByteOrderMarkFinding, not of this.
std::vector<LineFinding> EncodingFindings(std::string_view line, const FileStart& start);

// Whether one editor line is UTF-8 text: every byte from 80h on is part of a valid sequence, and
// some sequence is a character that an editor saving UTF-8 writes in a board's text. In a file
// with the UTF-8 mark, any character but U+FEFF counts.
bool IsUtf8Text(std::string_view text, bool file_is_utf8);

// Where the first byte of one editor line stands that makes no sense there as code page 437 but
// does as Windows-1252: E9h ("Θ", but "é") right after a small letter, 93h and 94h ("ô", "ö", but
// curly quotes) around a word, 96h ("û", but "–") between blanks. npos for none. Judged only for
// a text that is not UTF-8; a guess all the same, for such text is valid code page 437.
std::size_t TellingWindows1252Byte(std::string_view text);

}  // namespace tiding::check
