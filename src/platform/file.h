// A file of the host, opened by Host. Its Try operations are what a host implements (and what a
// test double overrides): they report a host-neutral Fault. The plain operations are what the rest
// of the program calls: they return only on success and fail with the failure number of the fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/failure.h"
#include "base/host_fault.h"

namespace tiding::platform {

// The faults and the operations are the host-neutral ones of base/host_fault.h.
using tiding::Fault;
using tiding::FileOperation;
using tiding::HostFault;

ErrorCode ErrorCodeFor(FileOperation operation, Fault fault);

// Fails with the failure number of the fault, which the failure carries as its cause.
[[noreturn]] void FailWithFault(FileOperation operation, Fault fault, CallSite call = {});

// What a fault means, in a few words a message can give after the file's name: "No space left
// on device".
std::string_view FaultText(Fault fault);

struct ReadResult {
  std::size_t Bytes;  // 0 at the end of the file
  Fault Reason;
};

struct WriteResult {
  std::size_t Bytes;  // what the disk took
  Fault Reason;
};

class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  // A file that is still open is closed without a word; the program closes its files itself.
  virtual ~File() = default;

  std::size_t Read(std::span<char> buffer, CallSite call = {});
  // A write that fails closes the file before it fails: the file keeps what the disk took, and
  // nothing can write the same bytes to it a second time.
  void Write(std::string_view bytes, CallSite call = {});
  // Cuts a regular file to length 0; a device has nothing to cut. Closes the file when it fails.
  void CutToZero(CallSite call = {});
  // Nothing when the file is closed already.
  void Close(CallSite call = {});
  bool IsOpen() const { return open_; }

  virtual ReadResult TryRead(std::span<char> buffer) = 0;
  // Writes as much of the bytes as the disk takes.
  virtual WriteResult TryWrite(std::string_view bytes) = 0;
  virtual Fault TryCutToZero() = 0;
  // Afterwards the file is closed, whatever the result.
  virtual Fault TryClose() = 0;

 private:
  [[noreturn]] void CloseAndFail(FileOperation operation, Fault fault, const CallSite& call);

  bool open_ = true;
};

}  // namespace tiding::platform
