#include "news/stop_byte_scan.h"

namespace tiding {

std::size_t FindControlByte(const char* bytes, std::size_t from) {
  std::size_t at = from;
  while (static_cast<unsigned char>(bytes[at]) >= 0x20) ++at;
  return at;
}

}  // namespace tiding
