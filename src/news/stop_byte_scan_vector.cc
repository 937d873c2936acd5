#include <bit>
#include <cstring>

#include "news/stop_byte_scan.h"

namespace tiding {
namespace {

// Eight bytes as one vector of GCC and Clang, which every target of theirs can compare at once.
using Bytes8 = unsigned char __attribute__((vector_size(8)));

// One bit for each of eight bytes, set for a byte below 20h.
std::uint64_t ControlBits(const char* bytes) {
  Bytes8 block;
  std::memcpy(&block, bytes, 8);
  Bytes8 controls = block < 0x20;
  std::uint64_t flags = 0;  // 01h for a control byte, 00h for any other, in the bytes' order
  std::memcpy(&flags, &controls, 8);
  flags &= 0x0101010101010101;
  if constexpr (std::endian::native == std::endian::little) {
    // The multiplication gathers the eight low bits into the top byte, the first byte's lowest.
    return (flags * 0x0102040810204080) >> 56;
  } else {
    std::uint64_t bits = 0;
    for (std::size_t at = 0; at < 8; ++at) bits |= std::uint64_t{controls[at] & 1U} << at;
    return bits;
  }
}

}  // namespace

void MarkControlBytes(const char* bytes, std::size_t size, ControlMarks& marks) {
  std::size_t words = (size + 63) / 64;
  for (std::size_t word = 0; word < words; ++word) {
    std::uint64_t bits = 0;
    for (std::size_t eighth = 0; eighth < 8; ++eighth) {
      bits |= ControlBits(bytes + word * 64 + eighth * 8) << (eighth * 8);
    }
    marks[word] = bits;
  }
  EndControlMarks(size, words, marks);
}

}  // namespace tiding
