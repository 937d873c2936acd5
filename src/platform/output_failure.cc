/*
 * Joins the pieces of an output failure's message in a fixed buffer, cutting what does not fit,
 * and throws the result.
 */
#include "platform/output_failure.h"

#include <algorithm>
#include <string>

#include "base/visible_text.h"

namespace tiding::platform {

OutputFailure::OutputFailure(std::string_view first, std::string_view second) {
  for (std::string_view piece : {first, second}) {
    // With 2 bytes of room left, "aéb" is first cut inside the é, then moved back to "a".
    std::size_t taken = std::min(piece.size(), message_.size() - size_);
    // A cut falls between two characters, never inside one's UTF-8 sequence.
    while (taken < piece.size() && taken > 0 &&
           (static_cast<unsigned char>(piece[taken]) & 0xC0U) == 0x80U) {
      --taken;
    }
    std::copy_n(piece.begin(), taken, message_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += taken;
  }
}

void FailOutput(std::string_view cause) { throw OutputFailure("write error: ", cause); }

void FailPager(std::string_view command, std::string_view how) {
  // The joined string is a temporary; the constructor copies its bytes before it goes.
  throw OutputFailure("the pager '" + EscapeControls(command) + "' ", how);
}

}  // namespace tiding::platform
