// The one way an operation of this program fails: it throws a Failure, which carries what
// happened, in the program's own terms, and the address of the failing call. The failure number
// of the report follows from what happened. Callers never check for errors; a program's entry
// catches a Failure and ends the run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <utility>

#include "base/addresses.h"

namespace tiding {

// The failure numbers that the program can report. The number selects the report's text; it is
// never shown itself.
enum class ErrorCode : std::uint8_t {
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kOutOfStringSpace = 14,
  kDeviceFault = 25,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEndOfFile = 62,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The failure numbers' texts, as the report gives them.
inline constexpr std::array<std::pair<ErrorCode, std::string_view>, 16> kErrorTexts = {{
    {ErrorCode::kIllegalFunctionCall, "Illegal function call"},
    {ErrorCode::kOutOfMemory, "Out of memory"},
    {ErrorCode::kSubscriptOutOfRange, "Subscript out of range"},
    {ErrorCode::kOutOfStringSpace, "Out of string space"},
    {ErrorCode::kDeviceFault, "Device fault"},
    {ErrorCode::kFileNotFound, "File not found"},
    {ErrorCode::kDeviceIoError, "Device I/O error"},
    {ErrorCode::kDiskFull, "Disk full"},
    {ErrorCode::kInputPastEndOfFile, "Input past end of file"},
    {ErrorCode::kTooManyFiles, "Too many files"},
    {ErrorCode::kDeviceUnavailable, "Device unavailable"},
    {ErrorCode::kPermissionDenied, "Permission denied"},
    {ErrorCode::kDiskNotReady, "Disk not ready"},
    {ErrorCode::kDiskMediaError, "Disk-media error"},
    {ErrorCode::kPathFileAccessError, "Path/File access error"},
    {ErrorCode::kPathNotFound, "Path not found"},
}};

std::string_view ErrorText(ErrorCode code);

// Why the host refused a file operation, in terms that do not depend on the host.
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

// What a fault means, in a few words that a companion's message gives after the file's name:
// "No space left on device".
std::string_view FaultText(Fault fault);

// The file operation that met a fault; the failure number of a fault depends on it.
enum class FileOperation : std::uint8_t {
  kOpenForReading,
  kOpenForWriting,  // opening an existing file, or creating one and opening it again
  kRead,
  kWrite,
  kClose,
  // The steps of replacing a file in one step (companions/replace_file.h).
  kLookUp,           // finding the file a name stands for, and its stamp
  kCreateTemporary,  // creating the new file beside it
  kFlush,            // making the disk hold what was written
  kReplace,          // putting the new file in its place, the original kept as the backup
  kRemove,           // removing the new file after a failure
};

// The kinds of operation that the tables of faults tell apart.
bool OpensAFile(FileOperation operation);       // finding a file or opening one
bool MakesAnEntry(FileOperation operation);     // a new name in a directory
bool PutsBytesOnDisk(FileOperation operation);  // a write, or a flush to the disk

// The one table of host faults and failure numbers.
ErrorCode ErrorCodeFor(FileOperation operation, Fault fault);

// What happened, in the program's own terms.
enum class Cause : std::uint8_t {
  kNewsEndsInsideItem,   // a line of an item was to be read, and the news file had ended
  kNewsLineTooLong,      // a line of the news file is longer than a line may be
  kTooManyLines,         // an item has more body lines than it may have
  kNoRoomForBox,         // a rule of the box would be shorter than nothing
  kBulletinLineTooLong,  // a bulletin line would be longer than a text
  kHostFault,            // the host refused a file operation
  kOutOfStringSpace,     // no memory for a text
};

struct FailureCause {
  Cause What;
  // The line of the item that the failure concerns, 0 for the date line: the line that was
  // being read, the first body line too many, or the line that a bulletin line shows.
  std::size_t Line = 0;
  // For a bulletin line too long: the length it would have had; for a news line too long that a
  // reporter hears of, the line's whole length.
  std::size_t Length = 0;
  // For a fault of the host.
  FileOperation Operation = FileOperation::kRead;
  Fault Reason = Fault::kNone;
};

// A fault of the host and the operation that met it, as one value.
struct OperationFault {
  FileOperation Operation = FileOperation::kOpenForReading;
  Fault Reason = Fault::kNone;  // kNone: the host caused nothing
  friend bool operator==(const OperationFault&, const OperationFault&) = default;
};

constexpr FailureCause HostFault(FileOperation operation, Fault fault) {
  return {.What = Cause::kHostFault, .Operation = operation, .Reason = fault};
}

// The failure number that the cause is reported with.
ErrorCode ErrorCodeOf(const FailureCause& cause);

class Failure {
 public:
  Failure(FailureCause cause, Address where) : cause_(cause), where_(where) {}
  ErrorCode Code() const { return ErrorCodeOf(cause_); }
  const FailureCause& Cause() const { return cause_; }
  Address Where() const { return where_; }
  // The fault of the host that caused the failure; its reason is kNone when the host did not.
  OperationFault HostCause() const {
    if (cause_.What != tiding::Cause::kHostFault) return {};
    return {cause_.Operation, cause_.Reason};
  }

 private:
  FailureCause cause_;
  Address where_;
};

[[noreturn]] void Fail(FailureCause cause, Address where);

// Runs an operation that makes texts. An allocation that fails in it fails the operation with
// "Out of string space", at the given address: the boundary of tiding's texts, as
// platform::NoMemoryIsAFault is that of the host's file operations.
template <typename Operation>
decltype(auto) OutOfStringSpaceOnBadAlloc(Address where, Operation&& operation) {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    Fail({.What = Cause::kOutOfStringSpace}, where);
  }
}

}  // namespace tiding
