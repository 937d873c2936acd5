// Finding, in a block of the news file, the bytes that a line cannot simply store: the CR that
// ends a line, a NUL that is dropped, or the 1Ah that ends the file. Every other byte, LF among
// them, is stored as it is, so a line is stored a run of bytes at a time.
//
// Most blocks hold neither NUL nor 1Ah bytes: that is found once for a block, and its lines then
// look for their CR alone. The build chooses one of three implementations: sixteen bytes at a
// time with SSE2, or with the compiler's vectors of bytes, or one byte at a time. All give the
// same answers. Each may read up to 15 bytes after the end it is given: they must be there,
// whatever they hold.
#pragma once

#include <cstddef>

namespace tiding {

// Whether bytes[0] to bytes[size - 1] hold a NUL or a 1Ah byte.
bool HoldsNulOrEndOfFile(const char* bytes, std::size_t size);

// The index of the first CR among bytes[from] to bytes[end - 1], or end.
std::size_t FindCarriageReturn(const char* bytes, std::size_t from, std::size_t end);

// The index of the first CR, NUL or 1Ah byte among bytes[from] to bytes[end - 1], or end.
std::size_t FindStopByte(const char* bytes, std::size_t from, std::size_t end);

inline constexpr bool IsStopByte(char byte) {
  return byte == '\r' || byte == '\0' || byte == '\x1a';
}

}  // namespace tiding
