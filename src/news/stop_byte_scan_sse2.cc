#include <emmintrin.h>

#include "news/stop_byte_scan.h"

namespace tiding {
namespace {

// One bit for each of sixteen bytes, set for a stop byte.
std::uint64_t StopBits(const char* bytes) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')),
                                                  _mm_cmpeq_epi8(block, _mm_setzero_si128())),
                                     _mm_cmpeq_epi8(block, _mm_set1_epi8('\x1a')));
  return static_cast<unsigned>(_mm_movemask_epi8(stops));
}

}  // namespace

void MarkStopBytes(const char* bytes, std::size_t size, StopMarks& marks) {
  std::size_t words = (size + 63) / 64;
  for (std::size_t word = 0; word < words; ++word) {
    const char* at = bytes + word * 64;
    marks[word] =
        StopBits(at) | StopBits(at + 16) << 16 | StopBits(at + 32) << 32 | StopBits(at + 48) << 48;
  }
  EndStopMarks(size, words, marks);
}

}  // namespace tiding
