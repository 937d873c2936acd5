#include <bit>
#include <cstring>

#include "news/stop_byte_scan.h"

namespace tiding {
namespace {

// Eight bytes as one vector of GCC and Clang, which every target of theirs can compare at once.
using Bytes8 = unsigned char __attribute__((vector_size(8)));

// One bit for each of eight bytes, set for a stop byte.
std::uint64_t StopBits(const char* bytes) {
  Bytes8 block;
  std::memcpy(&block, bytes, 8);
  Bytes8 stops = (block == '\r') | (block == 0) | (block == 0x1A);
  std::uint64_t flags = 0;  // 01h for a stop byte, 00h for any other, in the bytes' order
  std::memcpy(&flags, &stops, 8);
  flags &= 0x0101010101010101;
  if constexpr (std::endian::native == std::endian::little) {
    // The multiplication gathers the eight low bits into the top byte, the first byte's lowest.
    return (flags * 0x0102040810204080) >> 56;
  } else {
    std::uint64_t bits = 0;
    for (std::size_t at = 0; at < 8; ++at) bits |= std::uint64_t{stops[at] & 1U} << at;
    return bits;
  }
}

}  // namespace

void MarkStopBytes(const char* bytes, std::size_t size, StopMarks& marks) {
  std::size_t words = (size + 63) / 64;
  for (std::size_t word = 0; word < words; ++word) {
    std::uint64_t bits = 0;
    for (std::size_t eighth = 0; eighth < 8; ++eighth) {
      bits |= StopBits(bytes + word * 64 + eighth * 8) << (eighth * 8);
    }
    marks[word] = bits;
  }
  EndStopMarks(size, words, marks);
}

}  // namespace tiding
