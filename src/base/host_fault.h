// A fault of the host: the file operation that met it and why the host refused it, in terms that
// do not depend on the host. A failure that the host caused carries one as its cause, so that a
// companion can say what happened in words of its own.
#pragma once

#include <cstdint>

namespace tiding {

// Why the host refused a file operation.
enum class Fault : std::uint8_t {
  kNone,
  kNoSuchFile,
  kNoSuchDirectory,  // a directory on the way to the file does not exist
  kNoFreeHandle,
  kAccessRefused,
  kLockedOrShared,  // another program holds the file against this access
  kDirectoryFull,   // no room for a new directory entry
  kDiskTookLess,    // a write that the disk took only in part
  kNoMemory,
  // Faults of the drive itself.
  kWriteProtected,
  kInvalidDriveUnit,
  kWriteFault,
  kDriveNotReady,
  kUnknownMedium,
  kHardwareError,
  kOther,
};

// The operation that met a fault; the failure number of a fault depends on it.
enum class FileOperation : std::uint8_t {
  kOpenForReading,
  kOpenForWriting,  // opening an existing file, or creating one and opening it again
  kRead,
  kWrite,
  kClose,
};

struct HostFault {
  FileOperation Operation = FileOperation::kOpenForReading;
  Fault Reason = Fault::kNone;  // kNone: the host caused nothing

  friend bool operator==(const HostFault&, const HostFault&) = default;
};

}  // namespace tiding
