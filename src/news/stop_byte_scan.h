// Finding, in a block of the news file, the bytes that a line cannot simply store: the CR that
// may end a line, a NUL that is dropped, or the 1Ah that ends the file. Every other byte, LF
// among them, is stored as it is, so a line is stored a run of bytes at a time.
//
// A block is looked at once, when it is read: one bit for each of its bytes marks the control
// bytes, those below 20h, the stop bytes among them. Each line then finds its end in a few steps:
// an ordinary line holds no control byte but its CR and LF. The build chooses one of three ways of
// marking: sixteen bytes at a time with SSE2, eight at a time with the compiler's vectors of
// bytes, or one byte at a time. All give the same marks.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/limits.h"
#include "news/line_bytes.h"

namespace tiding {

// Bit (at % 64) of word (at / 64) is set when byte `at` of the block is below 20h. The bit at the
// block's size is set too, so that every search ends; no other bit after it is.
using ControlMarks = std::array<std::uint64_t, kBlockSize / 64 + 1>;

// Marks the control bytes among bytes[0] to bytes[size - 1], size at most kBlockSize. Reads the
// bytes up to the next multiple of 64 after them, whatever they hold.
void MarkControlBytes(const char* bytes, std::size_t size, ControlMarks& marks);

inline constexpr bool IsStopByte(char byte) {
  return byte == kCarriageReturn || byte == kNul || byte == kEndOfFileByte;
}

// The index of the first stop byte among bytes[from] to bytes[size - 1], or the size; the marks
// are those of the `size` bytes.
inline std::size_t NextStopByte(const ControlMarks& marks, const char* bytes, std::size_t size,
                                std::size_t from) {
  for (;;) {
    std::size_t word = from / 64;
    std::uint64_t bits = marks[word] & (~std::uint64_t{0} << (from % 64));
    while (bits == 0) bits = marks[++word];
    std::size_t at = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    if (at == size || IsStopByte(bytes[at])) return at;
    from = at + 1;
  }
}

// For the ways of marking: clears the bits from the size on, which they may have set from the
// bytes after the block, and sets the size's own. `marked_words` words were written.
inline void EndControlMarks(std::size_t size, std::size_t marked_words, ControlMarks& marks) {
  for (std::size_t word = marked_words; word < marks.size(); ++word) marks[word] = 0;
  std::uint64_t size_bit = std::uint64_t{1} << (size % 64);
  marks[size / 64] = (marks[size / 64] & (size_bit - 1)) | size_bit;
}

}  // namespace tiding
