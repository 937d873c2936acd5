// Files on a POSIX host.
#pragma once

#include <string_view>

#include "platform/host.h"

namespace tiding::platform {

Opened OpenPosixFileForReading(std::string_view name);
Opened OpenPosixFileForWriting(std::string_view name);

}  // namespace tiding::platform
