// Writing to a descriptor of a POSIX host where a failure is of no consequence.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace tiding::platform {

// Writes what the descriptor takes; stops quietly at the first refusal.
inline void WriteIgnoringFaults(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = ::write(descriptor, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace tiding::platform
