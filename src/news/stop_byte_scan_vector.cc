#include <cstring>

#include "news/stop_byte_scan.h"

namespace tiding {
namespace {

// Sixteen bytes as one vector of GCC and Clang, which every target of theirs can compare at once.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

// The top bit of each of the eight bytes of a word, in memory order, as eight bits.
std::uint64_t TopBits(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return ((word & 0x8080808080808080U) * 0x0002040810204081U) >> 56;
}

}  // namespace

void MarkStopBytes(const char* bytes, std::size_t size, StopMarks& marks) {
  marks.fill(0);
  for (std::size_t at = 0; at < size; at += 16) {
    Bytes16 block;
    std::memcpy(&block, bytes + at, 16);
    // Where all sixteen bytes are 1Bh or more, none is a stop.
    Bytes16 low = block <= 0x1A;
    std::uint64_t halves[2];
    std::memcpy(halves, &low, 16);
    if ((halves[0] | halves[1]) == 0) continue;
    Bytes16 stops = (block == '\r') | (block == 0) | (block == 0x1A);
    std::memcpy(halves, &stops, 16);
    std::uint64_t sixteen = TopBits(halves[0]) | TopBits(halves[1]) << 8;
    marks[at / 64] |= sixteen << (at % 64);
  }
  ClearMarksFrom(size, marks);
}

}  // namespace tiding
