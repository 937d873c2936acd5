#include "platform/file.h"

namespace tiding::platform {
namespace {

// A fault that has no row of its own for the operation.
ErrorCode UnlistedFailure(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpenForReading:
      return ErrorCode::kFileNotFound;
    case FileOperation::kOpenForWriting:
      return ErrorCode::kTooManyFiles;
    case FileOperation::kRead:
    case FileOperation::kWrite:
    case FileOperation::kClose:
      return ErrorCode::kPathFileAccessError;
  }
  return ErrorCode::kPathFileAccessError;
}

bool OpensAFile(FileOperation operation) {
  return operation == FileOperation::kOpenForReading || operation == FileOperation::kOpenForWriting;
}

}  // namespace

ErrorCode ErrorCodeFor(FileOperation operation, Fault fault) {
  switch (fault) {
    // A lock, or a fault of the drive itself, gives the same failure whatever the operation was.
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
      if (operation == FileOperation::kOpenForWriting) return ErrorCode::kTooManyFiles;
      break;
    case Fault::kDiskTookLess:
      if (operation == FileOperation::kWrite) return ErrorCode::kDiskFull;
      break;
    case Fault::kNone:
    case Fault::kOther:
      break;
  }
  return UnlistedFailure(operation);
}

std::size_t File::Read(std::span<char> buffer, CallSite call) {
  ReadResult result = TryRead(buffer);
  if (result.Reason != Fault::kNone) Fail(ErrorCodeFor(FileOperation::kRead, result.Reason), call);
  return result.Bytes;
}

void File::Write(std::string_view bytes, CallSite call) {
  WriteResult result = TryWrite(bytes);
  Fault fault = result.Reason;
  if (fault == Fault::kNone && result.Bytes < bytes.size()) fault = Fault::kDiskTookLess;
  if (fault != Fault::kNone) CloseAndFail(FileOperation::kWrite, fault, call);
}

void File::CutToZero(CallSite call) {
  Fault fault = TryCutToZero();
  if (fault != Fault::kNone) CloseAndFail(FileOperation::kWrite, fault, call);
}

void File::Close(CallSite call) {
  if (!open_) return;
  open_ = false;
  Fault fault = TryClose();
  if (fault != Fault::kNone) Fail(ErrorCodeFor(FileOperation::kClose, fault), call);
}

void File::CloseAndFail(FileOperation operation, Fault fault, const CallSite& call) {
  // The write's failure is the one reported; the close can only confirm it.
  open_ = false;
  TryClose();
  Fail(ErrorCodeFor(operation, fault), call);
}

}  // namespace tiding::platform
