#include <emmintrin.h>

#include "news/stop_byte_scan.h"

namespace tiding {

void MarkStopBytes(const char* bytes, std::size_t size, StopMarks& marks) {
  // Sixteen bytes at a time, their marks sixteen bits of a word.
  const __m128i carriage_return = _mm_set1_epi8('\r');
  const __m128i nul = _mm_setzero_si128();
  const __m128i end_of_file = _mm_set1_epi8('\x1a');
  marks.fill(0);
  for (std::size_t at = 0; at < size; at += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    __m128i stops = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(block, carriage_return), _mm_cmpeq_epi8(block, nul)),
        _mm_cmpeq_epi8(block, end_of_file));
    auto sixteen = static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(stops)));
    marks[at / 64] |= sixteen << (at % 64);
  }
  ClearMarksFrom(size, marks);
}

}  // namespace tiding
