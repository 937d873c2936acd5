#include "platform/file.h"

namespace tiding::platform {
namespace {

// A fault that has no row of its own for the operation.
ErrorCode UnlistedFailure(FileOperation operation) {
  if (operation == FileOperation::kOpenForReading || operation == FileOperation::kLookUp) {
    return ErrorCode::kFileNotFound;
  }
  if (operation == FileOperation::kOpenForWriting || operation == FileOperation::kCreateTemporary) {
    return ErrorCode::kTooManyFiles;
  }
  return ErrorCode::kPathFileAccessError;
}

}  // namespace

bool OpensAFile(FileOperation operation) {
  return operation == FileOperation::kOpenForReading ||
         operation == FileOperation::kOpenForWriting || operation == FileOperation::kLookUp ||
         operation == FileOperation::kCreateTemporary;
}

bool MakesAnEntry(FileOperation operation) {
  return operation == FileOperation::kOpenForWriting ||
         operation == FileOperation::kCreateTemporary || operation == FileOperation::kReplace;
}

bool PutsBytesOnDisk(FileOperation operation) {
  return operation == FileOperation::kWrite || operation == FileOperation::kFlush;
}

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
    case Fault::kNone:
    case Fault::kOther:
      break;
  }
  return UnlistedFailure(operation);
}

void FailWithFault(FileOperation operation, Fault fault, CallSite call) {
  Fail(ErrorCodeFor(operation, fault), HostFault{operation, fault}, call);
}

std::string_view FaultText(Fault fault) {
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

std::size_t File::Read(std::span<char> buffer, CallSite call) {
  ReadResult result = TryRead(buffer);
  if (result.Reason != Fault::kNone) FailWithFault(FileOperation::kRead, result.Reason, call);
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
  if (fault != Fault::kNone) FailWithFault(FileOperation::kClose, fault, call);
}

bool IsUnchanged(const FileStamp& now, const FileStamp& before) {
  return now.Device == before.Device && now.Identity == before.Identity &&
         now.Size == before.Size && now.Modified == before.Modified;
}

FileStamp File::Stamp(CallSite call) {
  StampResult result = TryStamp();
  if (result.Reason != Fault::kNone) FailWithFault(FileOperation::kLookUp, result.Reason, call);
  return result.Stamp;
}

void File::Flush(CallSite call) {
  Fault fault = TryFlush();
  if (fault != Fault::kNone) CloseAndFail(FileOperation::kFlush, fault, call);
}

void File::CloseAndFail(FileOperation operation, Fault fault, const CallSite& call) {
  // The write's failure is the one reported; the close can only confirm it.
  open_ = false;
  TryClose();
  FailWithFault(operation, fault, call);
}

}  // namespace tiding::platform
