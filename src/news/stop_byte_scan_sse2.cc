#include <emmintrin.h>

#include "news/stop_byte_scan.h"

namespace tiding {
namespace {

// One bit for each of sixteen bytes, set for a byte below 20h: one with none of its top three
// bits set.
std::uint64_t ControlBits(const char* bytes) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i top_bits = _mm_and_si128(block, _mm_set1_epi8(static_cast<char>(0xe0)));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(top_bits, _mm_setzero_si128())));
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
