#include "platform/file.h"

namespace tiding::platform {
std::size_t File::Read(std::span<char> buffer, Address where) {
  ReadResult result = TryRead(buffer);
  if (result.Reason != Fault::kNone) Fail(HostFault(FileOperation::kRead, result.Reason), where);
  return result.Bytes;
}

void File::Write(std::string_view bytes, Address where) {
  WriteResult result = TryWrite(bytes);
  Fault fault = result.Reason;
  if (fault == Fault::kNone && result.Bytes < bytes.size()) fault = Fault::kDiskTookLess;
  if (fault != Fault::kNone) CloseAndFail(FileOperation::kWrite, fault, where);
}

void File::CutToZero(Address where) {
  Fault fault = TryCutToZero();
  if (fault != Fault::kNone) CloseAndFail(FileOperation::kWrite, fault, where);
}

void File::Close(Address where) {
  if (!open_) return;
  open_ = false;
  Fault fault = TryClose();
  if (fault != Fault::kNone) Fail(HostFault(FileOperation::kClose, fault), where);
}

void File::CloseAndFail(FileOperation operation, Fault fault, Address where) {
  // The write's failure is the one reported; the close can only confirm it.
  open_ = false;
  TryClose();
  Fail(HostFault(operation, fault), where);
}

}  // namespace tiding::platform
