#include <emmintrin.h>

#include <algorithm>
#include <bit>

#include "news/stop_byte_scan.h"

namespace tiding {
namespace {

__m128i Load(const char* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); }

// The first marked byte from `at` on, or none; a mark among the bytes after `end` does not count.
template <typename Marks>
std::size_t FindMarked(const char* bytes, std::size_t from, std::size_t end, Marks marks) {
  for (std::size_t at = from; at < end; at += 16) {
    auto found = static_cast<unsigned>(_mm_movemask_epi8(marks(Load(bytes + at))));
    if (found != 0) return std::min(at + static_cast<std::size_t>(std::countr_zero(found)), end);
  }
  return end;
}

}  // namespace

bool HoldsNulOrEndOfFile(const char* bytes, std::size_t size) {
  const __m128i nul = _mm_setzero_si128();
  const __m128i end_of_file = _mm_set1_epi8('\x1a');
  __m128i found = _mm_setzero_si128();
  std::size_t whole = size / 16 * 16;
  for (std::size_t at = 0; at < whole; at += 16) {
    __m128i block = Load(bytes + at);
    found = _mm_or_si128(
        found, _mm_or_si128(_mm_cmpeq_epi8(block, nul), _mm_cmpeq_epi8(block, end_of_file)));
  }
  if (_mm_movemask_epi8(found) != 0) return true;
  for (std::size_t at = whole; at < size; ++at) {
    if (bytes[at] == '\0' || bytes[at] == '\x1a') return true;
  }
  return false;
}

std::size_t FindCarriageReturn(const char* bytes, std::size_t from, std::size_t end) {
  const __m128i carriage_return = _mm_set1_epi8('\r');
  return FindMarked(bytes, from, end,
                    [&](__m128i block) { return _mm_cmpeq_epi8(block, carriage_return); });
}

std::size_t FindStopByte(const char* bytes, std::size_t from, std::size_t end) {
  const __m128i carriage_return = _mm_set1_epi8('\r');
  const __m128i nul = _mm_setzero_si128();
  const __m128i end_of_file = _mm_set1_epi8('\x1a');
  return FindMarked(bytes, from, end, [&](__m128i block) {
    return _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(block, carriage_return), _mm_cmpeq_epi8(block, nul)),
        _mm_cmpeq_epi8(block, end_of_file));
  });
}

}  // namespace tiding
