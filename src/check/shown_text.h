// Pieces of a news file as the checker's messages show them. A message is UTF-8 and reaches the
// user's terminal, so bytes of the file appear only as the glyphs callers would see: no control
// byte of the file ever reaches the terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tiding::check {

// The bytes as code page 437 glyphs between quotes; a long text is shortened with an ellipsis.
std::string Quoted(std::string_view bytes);

// A number with a comma every three digits, as the program's messages write them.
std::string Number(std::uint64_t value);

// The count and the noun, the noun with an "s" but for one: "1 blank", "3 blanks".
std::string Plural(std::uint64_t count, const std::string& noun);

// Whether a character shows as nothing or as a plain blank (U+FEFF, U+200B, U+00A0, U+00AD,
// U+2060 to U+2064), so that what the user reads names it instead.
bool IsInvisibleCodePoint(char32_t point);

// A character by its name between angle brackets, which code page 437 has not: "⟨U+200B⟩".
std::string CodePointName(char32_t point);

// The widest row that a text line of the news file shows as, in columns: an LF inside the line
// starts another row.
std::size_t WidestRowOf(std::string_view line);

// Where to break a line whose rows are wider than `widest` columns so that its first such row
// fits: at the last blank that leaves at most `widest` columns before it, or else right after
// them. The byte of the line, and whether it is that blank.
struct RowBreak {
  std::size_t Byte;
  bool AtBlank;
};
RowBreak BreakOfWideRow(std::string_view line, std::size_t widest);

// What the bytes read as an item are, when they hold nothing but line ends, blanks, tabs and NUL
// bytes ("one empty line", "blanks"); none when they hold anything else. `text` is what the
// reader kept of them, `nul_bytes` whether it dropped any, `lines` how many lines an editor
// counts in them.
std::optional<std::string> DescribeLeftOver(std::string_view text, bool nul_bytes,
                                            std::uint64_t lines);

}  // namespace tiding::check
