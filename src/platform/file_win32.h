// Files on a Windows host.
#pragma once

#include <string_view>

#include "platform/host.h"

namespace tiding::platform {

Opened OpenWindowsFileForReading(std::string_view name);
Opened OpenWindowsFileForWriting(std::string_view name);

// How a Windows system error code maps onto the host-neutral faults, for the operation that met
// it.
Fault FaultOfSystemError(unsigned long error, FileOperation operation);

}  // namespace tiding::platform
