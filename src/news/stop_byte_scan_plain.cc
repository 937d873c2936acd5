#include "news/stop_byte_scan.h"

namespace tiding {

void MarkStopBytes(const char* bytes, std::size_t size, StopMarks& marks) {
  marks.fill(0);
  for (std::size_t at = 0; at < size; ++at) {
    if (IsStopByte(bytes[at])) marks[at / 64] |= std::uint64_t{1} << (at % 64);
  }
}

}  // namespace tiding
