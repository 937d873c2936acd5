#include "platform/output_failure.h"

#include <algorithm>

namespace tiding::platform {

OutputFailure::OutputFailure(std::string_view cause)
    : size_(std::min(cause.size(), cause_.size())) {
  // A cut falls between two characters, never inside one's UTF-8 sequence.
  while (size_ < cause.size() && size_ > 0 &&
         (static_cast<unsigned char>(cause[size_]) & 0xC0U) == 0x80U) {
    --size_;
  }
  std::copy_n(cause.begin(), size_, cause_.begin());
}

void FailOutput(std::string_view cause) { throw OutputFailure(cause); }

}  // namespace tiding::platform
