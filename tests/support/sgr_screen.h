// A screen read back from a terminal: rows of cells with the colours that SGR sequences gave them.
#pragma once

#include <string>
#include <vector>

namespace tiding::testing {

struct ScreenCell {
  std::string Glyph;  // one character, in UTF-8
  int Foreground;     // 30 to 37 or 90 to 97; 39 is the terminal's default
  int Background;     // 40 to 47 or 100 to 107; 49 is the terminal's default
  bool Bold;
};

using ScreenRows = std::vector<std::vector<ScreenCell>>;

// Rows of UTF-8 text with SGR sequences in them, as `tmux capture-pane -p -e` gives them.
ScreenRows ParseSgrRows(const std::string& text);

// The foreground as a PC screen shows it: bold makes a dark colour bright (34 becomes 94).
int ShownForeground(const ScreenCell& cell);

// The column (from 1) of the first cell that shows the glyph, or 0.
int ColumnOf(const std::vector<ScreenCell>& row, const std::string& glyph);

// The cells' glyphs joined, without the blanks at the end.
std::string TextOf(const std::vector<ScreenCell>& row);

}  // namespace tiding::testing
