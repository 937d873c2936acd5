#include <emmintrin.h>

#include "news/stop_byte_scan.h"

namespace tiding {
namespace {

// One bit for each of sixteen bytes, set for a byte below 20h: one whose larger with 1Fh is 1Fh.
std::uint64_t ControlBits(const char* bytes) {
  const __m128i highest_control = _mm_set1_epi8(0x1f);
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(block, highest_control), highest_control)));
}

}  // namespace

void MarkControlBytes(const char* bytes, std::size_t size, ControlMarks& marks) {
  std::size_t words = (size + 63) / 64;
  for (std::size_t word = 0; word < words; ++word) {
    const char* at = bytes + word * 64;
    marks[word] = ControlBits(at) | ControlBits(at + 16) << 16 | ControlBits(at + 32) << 32 |
                  ControlBits(at + 48) << 48;
  }
  EndControlMarks(size, words, marks);
}

}  // namespace tiding
