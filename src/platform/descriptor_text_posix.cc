#include "platform/descriptor_text_posix.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/output_failure.h"

namespace tiding::platform {

void DescriptorText::Write(std::string_view text) {
  while (!text.empty()) {
    ssize_t put = ::write(descriptor_, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == EPIPE && reader_may_quit_) throw ReaderGone();
    if (put < 0) FailOutput(std::strerror(errno));
    // A descriptor that takes nothing and names no error has no room.
    if (put == 0) FailOutput(std::strerror(ENOSPC));
    text.remove_prefix(static_cast<std::size_t>(put));
  }
}

void DescriptorText::Finish() {
  if (!closes_) return;
  closes_ = false;
  // EBADF: the descriptor was closed before the program began. Then nothing was written to it,
  // or its first write has failed already; EINTR: it is closed all the same on this host.
  if (::close(descriptor_) != 0 && errno != EBADF && errno != EINTR) {
    FailOutput(std::strerror(errno));
  }
}

}  // namespace tiding::platform
