/*
 * Passes an item's stored lines through the cursor, and finds a byte's position within a line.
 */
#include "news/item_positions.h"

namespace tiding {

void ItemPositions::PassLines(const ItemLines& lines, std::size_t first) {
  for (std::size_t line = first; line < lines.Count(); ++line) {
    StartLine();
    Pass(lines[line]);
    EndLine();
  }
}

TextPosition ItemPositions::Within(std::size_t line, std::string_view text,
                                   std::size_t offset) const {
  // A copy, so that the line's stored start does not move.
  TextCursor at = starts_[line];
  at.Pass(text.substr(0, offset));
  return at.Position();
}

}  // namespace tiding
