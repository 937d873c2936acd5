#include <emmintrin.h>

#include <bit>

#include "news/stop_byte_scan.h"

namespace tiding {

std::size_t FindControlByte(const char* bytes, std::size_t from) {
  // A byte below 20h has none of its top three bits set.
  const __m128i top_bits = _mm_set1_epi8(static_cast<char>(0xe0));
  for (std::size_t at = from;; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    auto found = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(block, top_bits), _mm_setzero_si128())));
    if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found));
  }
}

}  // namespace tiding
