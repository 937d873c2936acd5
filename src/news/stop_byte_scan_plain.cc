#include "news/stop_byte_scan.h"

namespace tiding {

std::size_t FindStopByte(const char* bytes, std::size_t from, std::size_t end) {
  for (std::size_t at = from; at < end; ++at) {
    if (IsStopByte(bytes[at])) return at;
  }
  return end;
}

}  // namespace tiding
