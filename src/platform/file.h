// A file of the host, opened by Host. Its Try operations are what a host implements (and what a
// test double overrides): they report a host-neutral Fault. The plain operations are what the rest
// of the program calls: they return only on success, and fail with the fault and the operation,
// at the address of the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/failure.h"

namespace tiding::platform {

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

  std::size_t Read(std::span<char> buffer, Address where);
  // A write that fails closes the file before it fails: the file keeps what the disk took, and
  // nothing can write the same bytes to it a second time.
  void Write(std::string_view bytes, Address where);
  // Cuts a regular file to length 0; a device has nothing to cut. Closes the file when it fails.
  void CutToZero(Address where);
  // Nothing when the file is closed already.
  void Close(Address where);
  bool IsOpen() const { return open_; }

  virtual ReadResult TryRead(std::span<char> buffer) = 0;
  // Writes as much of the bytes as the disk takes.
  virtual WriteResult TryWrite(std::string_view bytes) = 0;
  virtual Fault TryCutToZero() = 0;
  // Afterwards the file is closed, whatever the result.
  virtual Fault TryClose() = 0;

 private:
  [[noreturn]] void CloseAndFail(FileOperation operation, Fault fault, Address where);

  bool open_ = true;
};

}  // namespace tiding::platform
