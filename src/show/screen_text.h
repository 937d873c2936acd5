// A bulletin's screen as text for the sysop's terminal: the glyphs in UTF-8, and the PC colours
// as SGR sequences of the terminal's 16 colours, or no colour at all. Nothing else reaches the
// terminal: every escape sequence in the text is made here.
#pragma once

#include <string>
#include <vector>

#include "show/bulletin_screen.h"

namespace tiding::show {

// Rows end in LF; a clear between pages shows as a row that says so.
std::string ScreenText(const std::vector<ScreenPage>& pages, bool colour);

// How many rows the text has.
std::size_t RowCount(const std::vector<ScreenPage>& pages);

}  // namespace tiding::show
