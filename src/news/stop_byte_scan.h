// Finding, in a block of the news file, the next byte that a line cannot simply store: the CR
// that ends a line, a NUL that is dropped, or the 1Ah that ends the file. Every other byte, LF
// among them, is stored as it is, so a line is stored a run of bytes at a time.
//
// The build chooses one of two implementations: sixteen bytes at a time where the compiler has
// vectors of bytes, and one byte at a time elsewhere. Both give the same answer.
#pragma once

#include <cstddef>

namespace tiding {

// The index of the first CR, NUL or 1Ah byte among bytes[from] to bytes[end - 1], or end.
std::size_t FindStopByte(const char* bytes, std::size_t from, std::size_t end);

inline constexpr bool IsStopByte(char byte) {
  return byte == '\r' || byte == '\0' || byte == '\x1a';
}

}  // namespace tiding
