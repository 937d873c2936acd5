// The sizes that the files and texts of the program are measured by.
#pragma once

#include <cstddef>

namespace tiding {

// The news file is read, and a bulletin written, in blocks of this many bytes. What a failed run
// leaves on the disk depends on it.
inline constexpr std::size_t kBlockSize = 512;

// The columns of the callers' screens, and of the console the sysop runs tiding on. A line as
// wide as the screen wraps before the next is written, so a line that shows in one row is at most
// kScreenColumns - 1 wide.
inline constexpr std::size_t kScreenColumns = 80;

// The longest text there is, in bytes: lengths are signed 16-bit numbers.
inline constexpr std::size_t kLongestText = 32767;

}  // namespace tiding
