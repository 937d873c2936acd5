// Files on a POSIX host.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"

namespace tiding::platform {

Opened OpenPosixFileForReading(std::string_view name);
Opened OpenPosixStandardInput();
Opened OpenPosixFileForWriting(std::string_view name);

// The services of replacing a file, as Host declares them.
LookedUp LookUpPosixFile(std::string_view name);
Opened HoldPosixFile(std::string_view path);
Temporary CreatePosixTemporaryBeside(std::string_view beside, const FileStamp& like);
Fault ReplacePosixFile(std::string_view replacement, std::string_view original,
                       std::string_view backup, const FileStamp& expected);
Fault PlacePosixFile(std::string_view replacement, std::string_view name);
Fault RemovePosixFile(const std::string& name);

// How an errno of this host maps onto the host-neutral faults, for the operation that met it.
Fault FaultOfErrno(int error, FileOperation operation);

}  // namespace tiding::platform
