// What the checker's pieces that look at one line or one item give back: a finding at a place in
// the lines they were given, for the frame to place in the file, and a mend that --fix made, at the
// place an editor shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_positions.h"
#include "check/finding.h"
#include "news/news_item.h"

namespace tiding::check {

// How a line ends in the file, as an editor counts lines.
using tiding::LineEnd;

// What a line is to tiding, by its place in the item it stands in.
enum class LineRole { kDateLine, kHeadline, kBody, kEndMark };

// What line `line` of an item (0 for the date line), holding `text`, is to tiding.
inline LineRole LineRoleOf(std::size_t line, std::string_view text) {
  if (line == 0) return LineRole::kDateLine;
  if (line == 1) return LineRole::kHeadline;
  return EndsItem(line, text) ? LineRole::kEndMark : LineRole::kBody;
}

struct LineFinding {
  Severity Kind = Severity::kWarning;
  FindingCode Code;
  std::size_t Line = 0;  // among the lines given, from 0: 0 for a piece given one line
  std::size_t Byte = 0;  // where in that line, in bytes from its start
  std::string Message;   // one line, in UTF-8, with no control character of the file
};

// What --fix changed, in the words of a "fixed:" line: "a tab replaced by 5 blanks".
struct Fix {
  FindingCode Code;
  std::uint64_t Line = 0;    // from 1, as an editor counts lines
  std::uint64_t Column = 0;  // from 1
  std::string Message;
};

}  // namespace tiding::check
