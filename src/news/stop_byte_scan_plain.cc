/*
 * Builds the marks one bit at a time, reading no byte from the size on.
 */
#include "news/stop_byte_scan.h"

namespace tiding {

void MarkControlBytes(const char* bytes, std::size_t size, ControlMarks& marks) {
  std::size_t words = (size + 63) / 64;
  for (std::size_t word = 0; word < words; ++word) {
    std::uint64_t bits = 0;
    for (std::size_t bit = 0; bit < 64 && word * 64 + bit < size; ++bit) {
      // Without the cast, bytes from 80h up would count as control bytes where char is signed.
      if (static_cast<unsigned char>(bytes[word * 64 + bit]) < 0x20)
        bits |= std::uint64_t{1} << bit;
    }
    marks[word] = bits;
  }
  EndControlMarks(size, words, marks);
}

}  // namespace tiding
