/*
 * Turns bytes, counts and code points of a news file into text for messages, and measures how its
 * lines fall into rows. Lengths and columns are counted in file bytes, one byte to a code page 437
 * glyph, so text is cut or broken before it is converted to UTF-8.
 */
#include "check/shown_text.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "news/line_bytes.h"

namespace tiding::check {
namespace {

constexpr std::size_t kLongestQuote = 60;

}  // namespace

std::string Quoted(std::string_view bytes) {
  if (bytes.size() <= kLongestQuote) return "\"" + Cp437ToUtf8(bytes) + "\"";
  // The cut is made on the file's bytes, so it cannot split a UTF-8 sequence: 61 bytes show as 57
  // glyphs and the ellipsis.
  return "\"" + Cp437ToUtf8(bytes.substr(0, kLongestQuote - 3)) + "…\"";
}

std::string Number(std::uint64_t value) {
  std::string digits = std::to_string(value);
  // Signed, because two digits start it at -1 and must skip the loop. Going leftwards keeps the
  // remaining positions valid: 1234567 becomes 1234,567, then 1,234,567.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

std::string Plural(std::uint64_t count, const std::string& noun) {
  return Number(count) + " " + noun + (count == 1 ? "" : "s");
}

bool IsInvisibleCodePoint(char32_t point) {
  return point == 0xFEFF || point == 0x200B || point == 0x00A0 || point == 0x00AD ||
         (point >= 0x2060 && point <= 0x2064);
}

std::string CodePointName(char32_t point) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string code;
  for (int shift = 12; shift >= 0; shift -= 4) code += kHex[(point >> shift) & 0xFU];
  return "\u27e8U+" + code + "\u27e9";
}

std::size_t WidestRowOf(std::string_view line) {
  // A CR is text only right after an LF: a line without an LF is one row.
  if (line.find('\n') == std::string_view::npos) return line.size();
  std::size_t widest = 0;
  std::size_t row = 0;
  for (char byte : line) {
    if (byte == '\n' || byte == '\r') {
      row = 0;
    } else {
      widest = std::max(widest, ++row);
    }
  }
  return widest;
}

RowBreak BreakOfWideRow(std::string_view line, std::size_t widest) {
  bool rows = line.find('\n') != std::string_view::npos;
  std::size_t row_start = 0;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (rows && (line[at] == '\n' || line[at] == '\r')) {
      row_start = at + 1;
    } else if (at - row_start == widest) {
      // The blank may stand in the column after the widest: the row then ends before it.
      std::size_t blank = line.rfind(' ', at);
      // A blank at the row's very start would leave an empty row, so it does not count. "abc def"
      // at 5 columns breaks at byte 3, the blank.
      if (blank != std::string_view::npos && blank > row_start) return {blank, true};
      return {at, false};
    }
  }
  return {line.size(), false};
}

std::optional<std::string> DescribeLeftOver(std::string_view text, bool nul_bytes,
                                            std::uint64_t lines) {
  if (text.find_first_not_of(std::string_view("\r\n \t")) != std::string_view::npos)
    return std::nullopt;
  // The order decides mixed content: a single blank or tab outranks dropped NUL bytes, and those
  // outrank the line count.
  if (text.find_first_of(" \t") != std::string_view::npos) return "blanks";
  if (nul_bytes) return "NUL bytes";
  if (lines == 1) return "one empty line";
  return Number(lines) + " empty lines";
}

}  // namespace tiding::check
