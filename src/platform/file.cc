/*
 * A failed read or stamp leaves the file open for its caller to close, while a failed write, cut
 * or flush goes through CloseAndFail. Both ways end in FailWithFault, which does not return.
 */
#include "platform/file.h"

namespace tiding::platform {
void FailWithFault(FileOperation operation, Fault fault, Address where) {
  Fail(HostFault(operation, fault), where);
}

std::size_t File::Read(std::span<char> buffer, Address where) {
  ReadResult result = TryRead(buffer);
  if (result.Reason != Fault::kNone) FailWithFault(FileOperation::kRead, result.Reason, where);
  return result.Bytes;
}

void File::Write(std::string_view bytes, Address where) {
  WriteResult result = TryWrite(bytes);
  Fault fault = result.Reason;
  // A short count without a fault fails too: 200 bytes taken of 512 become kDiskTookLess.
  if (fault == Fault::kNone && result.Bytes < bytes.size()) fault = Fault::kDiskTookLess;
  if (fault != Fault::kNone) CloseAndFail(FileOperation::kWrite, fault, where);
}

void File::CutToZero(Address where) {
  Fault fault = TryCutToZero();
  if (fault != Fault::kNone) CloseAndFail(FileOperation::kWrite, fault, where);
}

void File::Close(Address where) {
  if (!open_) return;
  // Cleared before TryClose, since a failure leaves this method at once: a second Close must not
  // reach TryClose again.
  open_ = false;
  Fault fault = TryClose();
  if (fault != Fault::kNone) FailWithFault(FileOperation::kClose, fault, where);
}

bool IsUnchanged(const FileStamp& now, const FileStamp& before) {
  // Names is left out because a backup's hard link raises it from 1 to 2 without touching the
  // bytes.
  return now.Device == before.Device && now.Identity == before.Identity &&
         now.Size == before.Size && now.Modified == before.Modified;
}

FileStamp File::Stamp(Address where) {
  StampResult result = TryStamp();
  if (result.Reason != Fault::kNone) FailWithFault(FileOperation::kLookUp, result.Reason, where);
  return result.Stamp;
}

void File::Flush(Address where) {
  Fault fault = TryFlush();
  if (fault != Fault::kNone) CloseAndFail(FileOperation::kFlush, fault, where);
}

void File::CloseAndFail(FileOperation operation, Fault fault, Address where) {
  // The write's failure is the one reported; the close can only confirm it.
  open_ = false;
  TryClose();
  FailWithFault(operation, fault, where);
}

}  // namespace tiding::platform
