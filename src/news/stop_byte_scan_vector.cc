#include <bit>
#include <cstdint>
#include <cstring>

#include "news/stop_byte_scan.h"

namespace tiding {
namespace {

// Eight bytes as one vector of GCC and Clang, which every target of theirs can compare at once.
using Bytes8 = unsigned char __attribute__((vector_size(8)));

// The index among eight bytes of the first below 20h, or 8.
std::size_t FirstControlByte(const char* bytes) {
  Bytes8 block;
  std::memcpy(&block, bytes, 8);
  Bytes8 controls = block < 0x20;
  std::uint64_t flags = 0;  // FFh for a control byte, 00h for any other, in the bytes' order
  std::memcpy(&flags, &controls, 8);
  if (flags == 0) return 8;
  int bits = std::endian::native == std::endian::little ? std::countr_zero(flags)
                                                        : std::countl_zero(flags);
  return static_cast<std::size_t>(bits) / 8;
}

}  // namespace

std::size_t FindControlByte(const char* bytes, std::size_t from) {
  for (std::size_t at = from;; at += 8) {
    std::size_t found = FirstControlByte(bytes + at);
    if (found < 8) return at + found;
  }
}

}  // namespace tiding
