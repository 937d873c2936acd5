#include "news/stop_byte_scan.h"

namespace tiding {

bool HoldsNulOrEndOfFile(const char* bytes, std::size_t size) {
  for (std::size_t at = 0; at < size; ++at) {
    if (bytes[at] == '\0' || bytes[at] == '\x1a') return true;
  }
  return false;
}

std::size_t FindCarriageReturn(const char* bytes, std::size_t from, std::size_t end) {
  for (std::size_t at = from; at < end; ++at) {
    if (bytes[at] == '\r') return at;
  }
  return end;
}

std::size_t FindStopByte(const char* bytes, std::size_t from, std::size_t end) {
  for (std::size_t at = from; at < end; ++at) {
    if (IsStopByte(bytes[at])) return at;
  }
  return end;
}

}  // namespace tiding
