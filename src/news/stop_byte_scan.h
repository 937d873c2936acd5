// Finding, in a block of the news file, the bytes that a line cannot simply store: the CR that
// ends a line, a NUL that is dropped, or the 1Ah that ends the file. Every other byte, LF among
// them, is stored as it is, so a line is stored a run of bytes at a time.
//
// A block is looked at once, when it is read: one bit for each of its bytes marks the stop bytes,
// and each line then finds its end in a few steps. The build chooses one of three ways of marking:
// sixteen bytes at a time with SSE2, or with the compiler's vectors of bytes, or one byte at a
// time. All give the same marks.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/limits.h"

namespace tiding {

// Bit (at % 64) of word (at / 64) is set when byte `at` of the block is a stop byte. The bit at
// the block's size is set too, so that every search ends; no other bit after it is.
using StopMarks = std::array<std::uint64_t, kBlockSize / 64 + 1>;

// Marks the stop bytes among bytes[0] to bytes[size - 1], size at most kBlockSize. Reads the bytes
// up to the next multiple of 64 after them, whatever they hold.
void MarkStopBytes(const char* bytes, std::size_t size, StopMarks& marks);

// The index of the first stop byte from `from` on, or the block's size; `from` at most the size.
inline std::size_t NextStopByte(const StopMarks& marks, std::size_t from) {
  std::size_t word = from / 64;
  std::uint64_t bits = marks[word] & (~std::uint64_t{0} << (from % 64));
  while (bits == 0) bits = marks[++word];
  return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
}

inline constexpr bool IsStopByte(char byte) {
  return byte == '\r' || byte == '\0' || byte == '\x1a';
}

// For the ways of marking: clears the bits from the size on, which they may have set from the
// bytes after the block, and sets the size's own. `marked_words` words were written.
inline void EndStopMarks(std::size_t size, std::size_t marked_words, StopMarks& marks) {
  for (std::size_t word = marked_words; word < marks.size(); ++word) marks[word] = 0;
  std::uint64_t size_bit = std::uint64_t{1} << (size % 64);
  marks[size / 64] = (marks[size / 64] & (size_bit - 1)) | size_bit;
}

}  // namespace tiding
