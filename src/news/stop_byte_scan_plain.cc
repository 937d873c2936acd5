#include "news/stop_byte_scan.h"

namespace tiding {

void MarkStopBytes(const char* bytes, std::size_t size, StopMarks& marks) {
  std::size_t words = (size + 63) / 64;
  for (std::size_t word = 0; word < words; ++word) {
    std::uint64_t bits = 0;
    for (std::size_t bit = 0; bit < 64 && word * 64 + bit < size; ++bit) {
      if (IsStopByte(bytes[word * 64 + bit])) bits |= std::uint64_t{1} << bit;
    }
    marks[word] = bits;
  }
  EndStopMarks(size, words, marks);
}

}  // namespace tiding
