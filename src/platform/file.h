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

// The faults and the operations are base's, for the failure that carries one.
using tiding::Fault;
using tiding::FileOperation;

// Fails with the failure number of the fault, which the failure carries as its cause.
[[noreturn]] void FailWithFault(FileOperation operation, Fault fault, Address where);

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

// What a file is now: which file (its device and identity, the same under each of its names),
// its size and the time of its last change, by which a change to it shows; and its permissions,
// in the host's own terms, for a file that is to replace it.
struct FileStamp {
  std::uint64_t Device = 0;
  std::uint64_t Identity = 0;
  std::uint64_t Size = 0;
  std::int64_t Modified = 0;  // in the host's own units
  std::uint32_t Permissions = 0;
  // Where the host has them: the owner, the group, and how many names the file has.
  std::uint32_t Owner = 0;
  std::uint32_t Group = 0;
  std::uint64_t Names = 1;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of no file, for a new file that takes the place of none: made like it, a file gets
// the permissions the host gives a new file.
inline constexpr FileStamp kNoFileStamp{};

// Whether a file is the one it was and unchanged: its permissions may have changed, its bytes
// not, as far as its size and its time of last change can tell.
bool IsUnchanged(const FileStamp& now, const FileStamp& before);

struct StampResult {
  FileStamp Stamp;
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
  // Taken when the file is opened for reading, the stamp lets a replacement of the file notice
  // that it changed since.
  FileStamp Stamp(Address where);
  // Makes the disk hold everything written so far, so that a crash loses none of it; a device
  // has nothing to flush. Closes the file when it fails, as a write does.
  void Flush(Address where);

  virtual ReadResult TryRead(std::span<char> buffer) = 0;
  // Writes as much of the bytes as the disk takes.
  virtual WriteResult TryWrite(std::string_view bytes) = 0;
  virtual Fault TryCutToZero() = 0;
  // Afterwards the file is closed, whatever the result.
  virtual Fault TryClose() = 0;
  virtual StampResult TryStamp() = 0;
  virtual Fault TryFlush() = 0;

 private:
  [[noreturn]] void CloseAndFail(FileOperation operation, Fault fault, Address where);

  bool open_ = true;
};

}  // namespace tiding::platform
