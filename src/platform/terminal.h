// The text screen and the keyboard of the host. Rows and columns count from 1. A host without a
// screen draws nothing. No operation allocates memory: the error stop uses them when none is left.
#pragma once

#include <string_view>

#include "base/pc_colour.h"

namespace tiding::platform {

struct ScreenSize {
  int Rows;
  int Columns;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  virtual ScreenSize Size() = 0;
  virtual void SetColour(PcColour foreground, PcColour background) = 0;
  // Fills every row with blanks in the current colour and puts the cursor at row 1, column 1.
  virtual void Clear() = 0;
  virtual void MoveCursor(int row, int column) = 0;
  // Code page 437 characters from the cursor on; the caller keeps them within the row.
  virtual void Write(std::string_view characters) = 0;
  // Moves rows 1 to last_row up by one and blanks last_row; the rows below it stay.
  virtual void ScrollUp(int last_row) = 0;

  virtual void DiscardTypedKeys() = 0;
  // Waits for one key and takes it without showing it; Ctrl-C is a key like any other.
  virtual void ReadKeyWithoutEcho() = 0;
};

}  // namespace tiding::platform
