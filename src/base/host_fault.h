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
  // Not the host's refusal: a file that is to be replaced is no longer as it was read.
  kChangedWhileRead,
};

// The operation that met a fault; the failure number of a fault depends on it.
enum class FileOperation : std::uint8_t {
  kOpenForReading,
  kOpenForWriting,  // opening an existing file, or creating one and opening it again
  kRead,
  kWrite,
  kClose,
  // The steps of replacing a file in one step (platform/replace_file.h).
  kLookUp,           // finding the file a name stands for, and its stamp
  kCreateTemporary,  // creating the new file beside it
  kFlush,            // making the disk hold what was written
  kReplace,          // putting the new file in its place, the original kept as the backup
  kRemove,           // removing the new file after a failure
};

struct HostFault {
  FileOperation Operation = FileOperation::kOpenForReading;
  Fault Reason = Fault::kNone;  // kNone: the host caused nothing

  friend bool operator==(const HostFault&, const HostFault&) = default;
};

}  // namespace tiding
