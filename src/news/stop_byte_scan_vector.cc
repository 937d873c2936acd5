#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "news/stop_byte_scan.h"

namespace tiding {
namespace {

// Sixteen bytes as one vector of GCC and Clang, which every target of theirs can compare at once.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

Bytes16 Load(const char* bytes) {
  Bytes16 block;
  std::memcpy(&block, bytes, 16);
  return block;
}

// The index of the first byte whose bits are all set among the sixteen, or 16.
std::size_t FirstMarked(Bytes16 marks) {
  std::uint64_t halves[2];
  std::memcpy(halves, &marks, 16);
  for (std::size_t half = 0; half < 2; ++half) {
    if (halves[half] == 0) continue;
    int bits = std::endian::native == std::endian::little ? std::countr_zero(halves[half])
                                                          : std::countl_zero(halves[half]);
    return half * 8 + static_cast<std::size_t>(bits) / 8;
  }
  return 16;
}

template <typename Marks>
std::size_t FindMarked(const char* bytes, std::size_t from, std::size_t end, Marks marks) {
  for (std::size_t at = from; at < end; at += 16) {
    std::size_t found = FirstMarked(marks(Load(bytes + at)));
    // A mark among the bytes after the end does not count.
    if (found < 16) return std::min(at + found, end);
  }
  return end;
}

}  // namespace

bool HoldsNulOrEndOfFile(const char* bytes, std::size_t size) {
  Bytes16 found{};
  std::size_t whole = size / 16 * 16;
  for (std::size_t at = 0; at < whole; at += 16) {
    Bytes16 block = Load(bytes + at);
    found |= (block == 0) | (block == 0x1A);
  }
  if (FirstMarked(found) < 16) return true;
  for (std::size_t at = whole; at < size; ++at) {
    if (bytes[at] == '\0' || bytes[at] == '\x1a') return true;
  }
  return false;
}

std::size_t FindCarriageReturn(const char* bytes, std::size_t from, std::size_t end) {
  return FindMarked(bytes, from, end, [](Bytes16 block) { return Bytes16(block == '\r'); });
}

std::size_t FindStopByte(const char* bytes, std::size_t from, std::size_t end) {
  return FindMarked(bytes, from, end, [](Bytes16 block) {
    return Bytes16((block == '\r') | (block == 0) | (block == 0x1A));
  });
}

}  // namespace tiding
