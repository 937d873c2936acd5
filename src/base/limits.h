// The sizes that the files and texts of the program are measured by.
#pragma once

#include <cstddef>

namespace tiding {

// The news file is read, and a bulletin written, in blocks of this many bytes. What a failed run
// leaves on the disk depends on it.
inline constexpr std::size_t kBlockSize = 512;

// The columns of the callers' screens, the most of the console's that tiding uses, and a
// terminal's when it does not say. A screen goes to the next row after its last column, so that a
// line as wide as the screen leaves an empty row after its CR LF: the widest line shown in one
// row is kWidestShownLine.
inline constexpr int kScreenColumns = 80;
inline constexpr int kWidestShownLine = kScreenColumns - 1;
// The rows of the callers' screens, and of a terminal that does not say.
inline constexpr int kScreenRows = 25;

// The longest text there is, in bytes: lengths are signed 16-bit numbers.
inline constexpr std::size_t kLongestText = 32767;

}  // namespace tiding
