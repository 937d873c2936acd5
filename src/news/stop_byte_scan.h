// Finding, in a block of the news file, the bytes that a line cannot simply store: the CR that
// ends a line, a NUL that is dropped, or the 1Ah that ends the file. Every other byte, LF among
// them, is stored as it is, so a line is stored a run of bytes at a time.
//
// A line's end is found by looking for the next control byte, one below 20h, sixteen bytes at a
// time: an ordinary line holds no control byte but its CR and LF. The reader keeps a NUL after its
// block, so that every search ends there at the latest. The build chooses one of three
// implementations: SSE2, the compiler's vectors of bytes, or one byte at a time. All give the same
// answers; each may read up to 15 bytes after the byte it finds, whatever they hold.
#pragma once

#include <cstddef>

namespace tiding {

// The index of the first byte below 20h from bytes[from] on; there must be one.
std::size_t FindControlByte(const char* bytes, std::size_t from);

inline constexpr bool IsStopByte(char byte) {
  return byte == '\r' || byte == '\0' || byte == '\x1a';
}

// The index of the first stop byte from bytes[from] on; there must be one.
inline std::size_t FindStopByte(const char* bytes, std::size_t from) {
  for (;;) {
    std::size_t at = FindControlByte(bytes, from);
    if (IsStopByte(bytes[at])) return at;
    from = at + 1;
  }
}

}  // namespace tiding
