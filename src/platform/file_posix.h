// Files on a POSIX host.
#pragma once

#include <string_view>

#include "platform/host.h"

namespace tiding::platform {

Opened OpenPosixFileForReading(std::string_view name);
Opened OpenPosixFileForWriting(std::string_view name);

// How an errno of this host maps onto the host-neutral faults, for the operation that met it.
Fault FaultOfErrno(int error, FileOperation operation);

}  // namespace tiding::platform
