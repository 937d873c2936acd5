// Files on a Windows host.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"

namespace tiding::platform {

Opened OpenWindowsFileForReading(std::string_view name);
Opened OpenWindowsStandardInput();
Opened OpenWindowsFileForWriting(std::string_view name);

// The services of replacing a file, as Host declares them.
LookedUp LookUpWindowsFile(std::string_view name);
Temporary CreateWindowsTemporaryBeside(std::string_view beside, const FileStamp& like);
Fault ReplaceWindowsFile(std::string_view replacement, std::string_view original,
                         std::string_view backup, const FileStamp& expected);
Opened HoldWindowsFile(std::string_view path);
Fault PlaceWindowsFile(std::string_view replacement, std::string_view name);
Fault RemoveWindowsFile(const std::string& name);

// How a Windows system error code maps onto the host-neutral faults, for the operation that met
// it.
Fault FaultOfSystemError(unsigned long error, FileOperation operation);

}  // namespace tiding::platform
