// Text of other character sets written in code page 437, for --fix: each character as its own
// byte where the code page has it, else spelled the usual way (curly quotes straight, dashes as
// "-", "…" as "...", "€" as "EUR", a no-break space as a blank, an accented letter the code page
// lacks as its letter). A character with neither (CJK, emoji) is not guessed at.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tiding::check {

// The code page 437 bytes that write the character: its own byte, or its usual spelling, or
// nothing for a character that is not seen (a zero-width space, a soft hyphen); none for one with
// neither. Never a control byte: the glyphs the code page shows for its control bytes (☺, ♪, →)
// are spelled like characters it lacks, or not at all.
std::optional<std::string_view> Cp437SpellingOf(char32_t point);

// The character a byte of Windows-1252 stands for, which is Latin-1's from A0h on; none for the
// five bytes that code page leaves undefined (81h, 8Dh, 8Fh, 90h, 9Dh).
std::optional<char32_t> Windows1252CharacterOf(unsigned char byte);

// A text written in code page 437. ASCII bytes stay as they are.
struct Cp437Text {
  std::string Bytes;         // the text in code page 437; whole only when Unwritable is npos
  std::size_t Written = 0;   // characters other than ASCII that were written
  std::size_t Spelled = 0;   // of them, those that the code page lacks
  std::size_t Replaced = 0;  // characters written as "?", having neither
  // Where the first character with no code page 437 form and no usual spelling starts in the
  // text given, or a byte that is not of the character set; npos when there is none.
  std::size_t Unwritable = std::string_view::npos;
  // For messages: the first characters written, as UTF-8 between quotes, with what the code page
  // writes for those it lacks: "é", "—" as "-", "€" as "EUR" and 2 more.
  std::string Examples;
};

// A text of UTF-8 in code page 437; a byte that is not part of a valid sequence is unwritable.
Cp437Text Utf8AsCp437(std::string_view text);

// The same, with "?" for each character code page 437 has no form and no usual spelling of: for
// a file saved as UTF-16, which is written in code page 437 whole.
Cp437Text Utf8AsCp437OrQuestionMarks(std::string_view text);

// A text of Windows-1252 in code page 437.
Cp437Text Windows1252AsCp437(std::string_view text);

}  // namespace tiding::check
