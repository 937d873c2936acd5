// The text screen and the keyboard of the host. Rows and columns count from 1; colours are the
// numbers of the 16-colour PC text palette. A host without a screen draws nothing.
#pragma once

#include <string_view>

namespace tiding::platform {

struct ScreenSize {
  int rows;
  int columns;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  virtual ScreenSize Size() = 0;
  virtual void SetColour(int foreground, int background) = 0;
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
