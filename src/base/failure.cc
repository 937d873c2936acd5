/*
 * Turns what went wrong into the number and words a report gives, and throws it. A cause goes
 * through one switch: most causes have a fixed number, while a host fault is looked up by its
 * reason together with the operation that met it. Pairs with no entry of their own fall back to a
 * number chosen by the operation alone, so a lookup always yields a number. Nothing here keeps
 * state; the texts come from a constant table and fixed strings.
 */
#include "base/failure.h"

namespace tiding {
namespace {

// A fault that has no row of its own for the operation.
ErrorCode UnlistedFailure(FileOperation operation) {
  // This fallback also takes listed faults met by an operation they are not listed for:
  // kDirectoryFull on kOpenForReading ends here as kFileNotFound (53).
  if (operation == FileOperation::kOpenForReading || operation == FileOperation::kLookUp) {
    return ErrorCode::kFileNotFound;
  }
  if (operation == FileOperation::kOpenForWriting || operation == FileOperation::kCreateTemporary) {
    return ErrorCode::kTooManyFiles;
  }
  // The rest, from kRead to kRemove: kNoMemory during kFlush, for example, gives 75.
  return ErrorCode::kPathFileAccessError;
}

}  // namespace

std::string_view ErrorText(ErrorCode code) {
  // A linear search by number, so the order of the table's rows does not matter; a code without a
  // row gets the text below.
  for (const auto& [number, text] : kErrorTexts) {
    if (number == code) return text;
  }
  return "Unprintable error";
}

std::string_view FaultText(Fault fault) {
  // There is no default case, so a compiler's switch warning can point out a new Fault that has no
  // text here.
  switch (fault) {
    case Fault::kNone:
      return "No fault";
    case Fault::kNoSuchFile:
      return "No such file";
    case Fault::kNoSuchDirectory:
      return "No such directory";
    case Fault::kNoFreeHandle:
      return "Too many open files";
    case Fault::kAccessRefused:
      return "Permission denied";
    case Fault::kLockedOrShared:
      return "In use by another program";
    case Fault::kDirectoryFull:
    case Fault::kDiskTookLess:
      return "No space left on device";
    case Fault::kNoMemory:
      return "Out of memory";
    case Fault::kWriteProtected:
      return "Read-only disk";
    case Fault::kInvalidDriveUnit:
      return "No such device";
    case Fault::kWriteFault:
      return "Write fault";
    case Fault::kDriveNotReady:
      return "Drive not ready";
    case Fault::kUnknownMedium:
      return "Unknown medium";
    case Fault::kHardwareError:
      return "Input/output error";
    case Fault::kChangedWhileRead:
      return "Changed while it was read";
    case Fault::kOther:
      break;
  }
  return "Unexpected system error";
}

bool PutsBytesOnDisk(FileOperation operation) {
  return operation == FileOperation::kWrite || operation == FileOperation::kFlush;
}

bool MakesAnEntry(FileOperation operation) {
  return operation == FileOperation::kOpenForWriting ||
         operation == FileOperation::kCreateTemporary || operation == FileOperation::kReplace;
}

// kReplace is left out although it makes an entry: kNoSuchFile met while replacing gives 75 by the
// fallback, not 53.
bool OpensAFile(FileOperation operation) {
  return operation == FileOperation::kOpenForReading ||
         operation == FileOperation::kOpenForWriting || operation == FileOperation::kLookUp ||
         operation == FileOperation::kCreateTemporary;
}

// A case either returns its number or breaks to the fallback at the end. A guarded case must keep
// its break, or an operation that fails the guard would run into the next fault's test.
ErrorCode ErrorCodeFor(FileOperation operation, Fault fault) {
  switch (fault) {
    // A lock, a change by another program, or a fault of the drive itself, gives the same
    // failure whatever the operation was.
    case Fault::kLockedOrShared:
    case Fault::kChangedWhileRead:
    case Fault::kWriteProtected:
      return ErrorCode::kPermissionDenied;
    case Fault::kInvalidDriveUnit:
      return ErrorCode::kDeviceUnavailable;
    case Fault::kWriteFault:
      return ErrorCode::kDeviceFault;
    case Fault::kDriveNotReady:
      return ErrorCode::kDiskNotReady;
    case Fault::kUnknownMedium:
      return ErrorCode::kDiskMediaError;
    case Fault::kHardwareError:
      return ErrorCode::kDeviceIoError;
    // The faults of an open.
    case Fault::kNoSuchFile:  // for the bulletin: the creation, or the opening after it
      if (OpensAFile(operation)) return ErrorCode::kFileNotFound;
      break;
    case Fault::kNoSuchDirectory:
      if (OpensAFile(operation)) return ErrorCode::kPathNotFound;
      break;
    case Fault::kNoFreeHandle:
      if (OpensAFile(operation)) return ErrorCode::kTooManyFiles;
      break;
    case Fault::kAccessRefused:  // a read-only bulletin, a directory of the file's name
      if (OpensAFile(operation)) return ErrorCode::kPathFileAccessError;
      break;
    case Fault::kNoMemory:
      if (OpensAFile(operation)) return ErrorCode::kOutOfMemory;
      break;
    case Fault::kDirectoryFull:  // no room in the directory for a new bulletin
      if (MakesAnEntry(operation)) return ErrorCode::kTooManyFiles;
      break;
    case Fault::kDiskTookLess:
      if (PutsBytesOnDisk(operation)) return ErrorCode::kDiskFull;
      break;
    // Even kNone gets a failure number, 75 for a kRead, so the result cannot tell a caller whether
    // a fault occurred.
    case Fault::kNone:
    case Fault::kOther:
      break;
  }
  return UnlistedFailure(operation);
}

// Operation and Reason count only for kHostFault; for other causes their default values are
// ignored, as Line and Length are throughout.
ErrorCode ErrorCodeOf(const FailureCause& cause) {
  switch (cause.What) {
    case Cause::kNewsEndsInsideItem:
      return ErrorCode::kInputPastEndOfFile;
    case Cause::kNewsLineTooLong:
    case Cause::kNoRoomForBox:
    case Cause::kBulletinLineTooLong:
      return ErrorCode::kIllegalFunctionCall;
    case Cause::kTooManyLines:
      return ErrorCode::kSubscriptOutOfRange;
    case Cause::kHostFault:
      return ErrorCodeFor(cause.Operation, cause.Reason);
    case Cause::kOutOfStringSpace:
      return ErrorCode::kOutOfStringSpace;
  }
  return ErrorCode::kIllegalFunctionCall;
}

// Throws by value, so the Failure holds its own copy of the cause and outlives the caller's frame.
// The header declares this noreturn, so it must never return normally.
void Fail(FailureCause cause, Address where) { throw Failure(cause, where); }

}  // namespace tiding
