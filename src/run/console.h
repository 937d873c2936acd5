// The program's own texts on the screen: the banner, the progress and completion messages. The
// console keeps its own cursor and applies the line rules itself, so that the terminal only draws.
// When standard output is redirected, a printed line goes there with CR LF, and nothing else does.
// Nothing here allocates memory.
#pragma once

#include <string_view>

#include "base/pc_colour.h"
#include "platform/host.h"

namespace tiding {

class Console {
 public:
  explicit Console(platform::Host& host);

  void ClearScreen();
  void SetColour(PcColour foreground, PcColour background);
  void MoveCursor(int row, int column);
  // Writes the text from the cursor on and ends the line. A text longer than the room left on the
  // row starts on a new row, unless the cursor is in column 1; a character beyond the last column
  // goes to the next row; ending a line on the second-last row scrolls every row but the bottom
  // one, which the cursor never reaches.
  void PrintLine(std::string_view text);

 private:
  void EndRow();

  platform::Host& host_;
  platform::Terminal& screen_;
  bool redirected_;
  int rows_;
  int columns_;
  int row_ = 1;
  int column_ = 1;
  // Light grey on black at start-up, whatever the terminal's own default.
  PcColour foreground_ = PcColour::kLightGrey;
  PcColour background_ = PcColour::kBlack;
};

}  // namespace tiding
