#include <bit>
#include <cstdint>
#include <cstring>

#include "news/stop_byte_scan.h"

namespace tiding {
namespace {

// Sixteen bytes as one vector of GCC and Clang, which every target of theirs can compare at once.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Words2 = std::uint64_t __attribute__((vector_size(16)));

// Which of the eight bytes of a word, counted in memory order, is the first with all bits set.
std::size_t FirstMarkedByte(std::uint64_t marks) {
  int bits = std::endian::native == std::endian::little ? std::countr_zero(marks)
                                                        : std::countl_zero(marks);
  return static_cast<std::size_t>(bits) / 8;
}

}  // namespace

std::size_t FindStopByte(const char* bytes, std::size_t from, std::size_t end) {
  // Where all sixteen bytes are 1Bh or more, none needs a closer look.
  std::size_t at = from;
  for (; at + 16 <= end; at += 16) {
    Bytes16 block;
    std::memcpy(&block, bytes + at, 16);
    auto low = reinterpret_cast<Words2>(block <= 0x1A);
    if ((low[0] | low[1]) == 0) continue;
    // Some byte is low, most likely the CR that ends the line: which is the first that counts?
    auto hits = reinterpret_cast<Words2>((block == '\r') | (block == 0) | (block == 0x1A));
    if (hits[0] != 0) return at + FirstMarkedByte(hits[0]);
    if (hits[1] != 0) return at + 8 + FirstMarkedByte(hits[1]);
  }
  for (; at < end; ++at) {
    if (IsStopByte(bytes[at])) return at;
  }
  return end;
}

}  // namespace tiding
