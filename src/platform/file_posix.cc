#include "platform/file_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace tiding::platform {

// Linux has no error for a write fault, an unready drive or an unknown medium of its own: EIO is
// a hardware error, and ENOMEDIUM and EMEDIUMTYPE count among the operation's unlisted reasons.
// A lock that another program holds shows as a busy file.
Fault FaultOfErrno(int error, FileOperation operation) {
  switch (error) {
    case ENOENT:
      return Fault::kNoSuchFile;
    case ENOTDIR:
      return Fault::kNoSuchDirectory;
    case EMFILE:
    case ENFILE:
      return Fault::kNoFreeHandle;
    case EACCES:
    case EPERM:
    case EISDIR:
      return Fault::kAccessRefused;
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
      return Fault::kLockedOrShared;
    case EROFS:
      return Fault::kWriteProtected;
    case EIO:
      return Fault::kHardwareError;
    case ENXIO:
    case ENODEV:
      return Fault::kInvalidDriveUnit;
    case ENOSPC:
      if (operation == FileOperation::kOpenForWriting) return Fault::kDirectoryFull;
      if (operation == FileOperation::kWrite) return Fault::kDiskTookLess;
      return Fault::kOther;
    case EDQUOT:
    case EFBIG:
      if (operation == FileOperation::kWrite) return Fault::kDiskTookLess;
      return Fault::kOther;
    case ENOMEM:
      if (operation == FileOperation::kOpenForReading ||
          operation == FileOperation::kOpenForWriting) {
        return Fault::kNoMemory;
      }
      return Fault::kOther;
    default:
      return Fault::kOther;
  }
}

namespace {

class PosixFile final : public File {
 public:
  explicit PosixFile(int descriptor) : descriptor_(descriptor) {}
  ~PosixFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  ReadResult TryRead(std::span<char> buffer) override {
    for (;;) {
      ssize_t got = ::read(descriptor_, buffer.data(), buffer.size());
      if (got >= 0) return {static_cast<std::size_t>(got), Fault::kNone};
      if (errno != EINTR) return {0, FaultOfErrno(errno, FileOperation::kRead)};
    }
  }

  WriteResult TryWrite(std::string_view bytes) override {
    std::size_t taken = 0;
    while (taken < bytes.size()) {
      ssize_t put = ::write(descriptor_, bytes.data() + taken, bytes.size() - taken);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return {taken, FaultOfErrno(errno, FileOperation::kWrite)};
      if (put == 0) return {taken, Fault::kDiskTookLess};
      taken += static_cast<std::size_t>(put);
    }
    return {taken, Fault::kNone};
  }

  Fault TryCutToZero() override {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) return FaultOfErrno(errno, FileOperation::kWrite);
    if (!S_ISREG(status.st_mode)) return Fault::kNone;  // a device: nothing to cut
    if (::ftruncate(descriptor_, 0) != 0) return FaultOfErrno(errno, FileOperation::kWrite);
    return Fault::kNone;
  }

  Fault TryClose() override {
    int descriptor = descriptor_;
    descriptor_ = -1;
    // On this host the descriptor is gone after close, even when it reports EINTR.
    if (::close(descriptor) != 0 && errno != EINTR)
      return FaultOfErrno(errno, FileOperation::kClose);
    return Fault::kNone;
  }

 private:
  int descriptor_;
};

int OpenDescriptor(const std::string& name, int flags) {
  for (;;) {
    int descriptor = ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor >= 0 || errno != EINTR) return descriptor;
  }
}

Opened FailedOpen(FileOperation operation) { return {nullptr, FaultOfErrno(errno, operation)}; }

}  // namespace

Opened OpenPosixFileForReading(std::string_view name) {
  int descriptor = OpenDescriptor(std::string(name), O_RDONLY);
  if (descriptor < 0) return FailedOpen(FileOperation::kOpenForReading);
  auto file = std::make_unique<PosixFile>(descriptor);
  // This host lets a directory be opened for reading; it is not a news file.
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return FailedOpen(FileOperation::kOpenForReading);
  if (S_ISDIR(status.st_mode)) return {nullptr, Fault::kAccessRefused};
  return {std::move(file), Fault::kNone};
}

Opened OpenPosixFileForWriting(std::string_view name) {
  std::string path(name);
  int descriptor = OpenDescriptor(path, O_WRONLY);
  if (descriptor < 0 && errno == ENOENT) {
    // Create it empty, close it and open it again. O_EXCL: never create through a dangling link.
    int created = OpenDescriptor(path, O_WRONLY | O_CREAT | O_EXCL);
    if (created < 0) return FailedOpen(FileOperation::kOpenForWriting);
    if (::close(created) != 0 && errno != EINTR) return FailedOpen(FileOperation::kOpenForWriting);
    descriptor = OpenDescriptor(path, O_WRONLY);
  }
  if (descriptor < 0) return FailedOpen(FileOperation::kOpenForWriting);
  return {std::make_unique<PosixFile>(descriptor), Fault::kNone};
}

}  // namespace tiding::platform
