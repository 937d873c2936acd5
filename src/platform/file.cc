#include "platform/file.h"

#include <optional>

namespace tiding::platform {
namespace {

// A lock, or a fault of the drive itself, gives the same failure whatever the operation was.
std::optional<ErrorCode> DriveErrorCode(Fault fault) {
  switch (fault) {
    case Fault::kLockedOrShared:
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
    default:
      return std::nullopt;
  }
}

ErrorCode OpenForReadingErrorCode(Fault fault) {
  switch (fault) {
    case Fault::kNoSuchDirectory:
      return ErrorCode::kPathNotFound;
    case Fault::kNoFreeHandle:
      return ErrorCode::kTooManyFiles;
    case Fault::kAccessRefused:
      return ErrorCode::kPathFileAccessError;
    case Fault::kNoMemory:
      return ErrorCode::kOutOfMemory;
    default:  // no such file, and every reason without a row of its own
      return ErrorCode::kFileNotFound;
  }
}

ErrorCode OpenForWritingErrorCode(Fault fault) {
  switch (fault) {
    case Fault::kNoSuchDirectory:
      return ErrorCode::kPathNotFound;
    case Fault::kAccessRefused:  // an existing file that is read-only, or a directory
      return ErrorCode::kPathFileAccessError;
    case Fault::kNoSuchFile:  // the creation, or the opening after it, found no file
      return ErrorCode::kFileNotFound;
    case Fault::kNoMemory:
      return ErrorCode::kOutOfMemory;
    default:  // no free handle, a full directory, and every reason without a row of its own
      return ErrorCode::kTooManyFiles;
  }
}

}  // namespace

ErrorCode ErrorCodeFor(FileOperation operation, Fault fault) {
  if (std::optional<ErrorCode> code = DriveErrorCode(fault)) return *code;
  switch (operation) {
    case FileOperation::kOpenForReading:
      return OpenForReadingErrorCode(fault);
    case FileOperation::kOpenForWriting:
      return OpenForWritingErrorCode(fault);
    case FileOperation::kWrite:
      if (fault == Fault::kDiskTookLess) return ErrorCode::kDiskFull;
      return ErrorCode::kPathFileAccessError;
    default:  // any other failure of a read or a close, a lack of memory included
      return ErrorCode::kPathFileAccessError;
  }
}

std::size_t File::Read(std::span<char> buffer, CallSite call) {
  ReadResult result = TryRead(buffer);
  if (result.fault != Fault::kNone) Fail(ErrorCodeFor(FileOperation::kRead, result.fault), call);
  return result.bytes;
}

void File::Write(std::string_view bytes, CallSite call) {
  WriteResult result = TryWrite(bytes);
  Fault fault = result.fault;
  if (fault == Fault::kNone && result.bytes < bytes.size()) fault = Fault::kDiskTookLess;
  if (fault != Fault::kNone) Fail(ErrorCodeFor(FileOperation::kWrite, fault), call);
}

void File::CutToZero(CallSite call) {
  Fault fault = TryCutToZero();
  if (fault != Fault::kNone) Fail(ErrorCodeFor(FileOperation::kWrite, fault), call);
}

void File::Close(CallSite call) {
  Fault fault = TryClose();
  if (fault != Fault::kNone) Fail(ErrorCodeFor(FileOperation::kClose, fault), call);
}

}  // namespace tiding::platform
