#include "platform/file_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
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
      if (MakesAnEntry(operation)) return Fault::kDirectoryFull;
      if (PutsBytesOnDisk(operation)) return Fault::kDiskTookLess;
      return Fault::kOther;
    case EDQUOT:
    case EFBIG:
      if (PutsBytesOnDisk(operation)) return Fault::kDiskTookLess;
      return Fault::kOther;
    case ENOMEM:
      if (OpensAFile(operation)) return Fault::kNoMemory;
      return Fault::kOther;
    default:
      return Fault::kOther;
  }
}

namespace {

// The modification time to the nanosecond, where the file system keeps it so.
FileStamp StampOfStatus(const struct stat& status) {
  constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
          static_cast<std::uint64_t>(status.st_size),
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond +
              status.st_mtim.tv_nsec,
          static_cast<std::uint32_t>(status.st_mode & 07777)};
}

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

  StampResult TryStamp() override {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
      return {{}, FaultOfErrno(errno, FileOperation::kLookUp)};
    }
    return {StampOfStatus(status), Fault::kNone};
  }

  Fault TryFlush() override {
    for (;;) {
      if (::fsync(descriptor_) == 0) return Fault::kNone;
      // EINVAL: a device or a pipe, which keeps nothing to flush.
      if (errno == EINVAL) return Fault::kNone;
      if (errno != EINTR) return FaultOfErrno(errno, FileOperation::kFlush);
    }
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

// Tries so many names beside a file before it gives up: each is taken only by a file that
// another run of the same process number left, or by someone who chose it on purpose.
constexpr int kAttempts = 100;

// A new file, created exclusively, open for writing and with the permissions given, or those
// the umask leaves a new file; -1 with errno set when it could not be made.
int CreateExclusively(const std::string& name, std::optional<std::uint32_t> permissions) {
  int descriptor = OpenDescriptor(name, O_WRONLY | O_CREAT | O_EXCL);
  if (descriptor < 0 || !permissions) return descriptor;
  // The permissions exactly, whatever the umask.
  if (::fchmod(descriptor, static_cast<mode_t>(*permissions)) != 0) {
    int error = errno;
    ::close(descriptor);
    ::unlink(name.c_str());
    errno = error;
    return -1;
  }
  return descriptor;
}

// Copies the file's bytes into a new file of that name, flushed to the disk: the backup where
// the file system has no hard links.
Fault CopyInto(const std::string& original, const std::string& copy, std::uint32_t permissions) {
  int from = OpenDescriptor(original, O_RDONLY);
  if (from < 0) return FaultOfErrno(errno, FileOperation::kReplace);
  int to = CreateExclusively(copy, permissions);
  if (to < 0) {
    Fault fault = FaultOfErrno(errno, FileOperation::kReplace);
    ::close(from);
    return fault;
  }
  PosixFile source(from);
  PosixFile target(to);
  std::array<char, 1 << 16> block{};
  Fault fault = Fault::kNone;
  for (;;) {
    ReadResult got = source.TryRead(block);
    if (got.Reason != Fault::kNone || got.Bytes == 0) {
      fault = got.Reason;
      break;
    }
    WriteResult put = target.TryWrite({block.data(), got.Bytes});
    if (put.Reason != Fault::kNone || put.Bytes < got.Bytes) {
      fault = put.Reason != Fault::kNone ? put.Reason : Fault::kDiskTookLess;
      break;
    }
  }
  if (fault == Fault::kNone) fault = target.TryFlush();
  Fault closed = target.TryClose();
  if (fault == Fault::kNone) fault = closed;
  if (fault != Fault::kNone) ::unlink(copy.c_str());
  return fault;
}

// The original under a second name, which then takes the backup's place in one step: the
// original's own name is never touched. A hard link costs nothing and keeps the original itself,
// with its owner and times; a file system without hard links gets a copy.
Fault KeepBackup(const std::string& original, const std::string& backup) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string second =
        NameBeside(original, "old", static_cast<unsigned long>(::getpid()), attempt);
    if (::link(original.c_str(), second.c_str()) != 0) {
      if (errno == EEXIST) continue;
      if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) {
        return FaultOfErrno(errno, FileOperation::kReplace);
      }
      struct stat status {};
      if (::stat(original.c_str(), &status) != 0)
        return FaultOfErrno(errno, FileOperation::kReplace);
      Fault copied = CopyInto(original, second, static_cast<std::uint32_t>(status.st_mode & 07777));
      if (copied != Fault::kNone) return copied;
    }
    if (::rename(second.c_str(), backup.c_str()) != 0) {
      Fault fault = FaultOfErrno(errno, FileOperation::kReplace);
      ::unlink(second.c_str());
      return fault;
    }
    return Fault::kNone;
  }
  return Fault::kOther;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// After a rename the replacement is in place and visible; flushing the directory only makes it
// last across a crash sooner, and either entry on the disk names a whole file. Its failure is
// not the replacement's.
void FlushDirectory(const std::string& directory) {
  int descriptor = OpenDescriptor(directory, O_RDONLY | O_DIRECTORY);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

// Gives the file `from` the name `to` in one step unless a file or a link has it: false with
// errno set (EEXIST: the name is taken) when it cannot. Where the file system has no such
// rename, a hard link refuses a taken name too, and the old name goes after it; where it has no
// hard links either, a plain rename, which only a file made at that moment would lose its
// place to.
bool RenameRefusingATakenName(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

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

Opened OpenPosixStandardInput() {
  // A descriptor of its own, so that closing the file leaves descriptor 0 to the process.
  int descriptor = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (descriptor < 0) return FailedOpen(FileOperation::kOpenForReading);
  return {std::make_unique<PosixFile>(descriptor), Fault::kNone};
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

LookedUp LookUpPosixFile(std::string_view name) {
  // The file itself, through every link, so that a link stays a link and its target is mended.
  std::unique_ptr<char, decltype(&std::free)> path(::realpath(std::string(name).c_str(), nullptr),
                                                   &std::free);
  if (path == nullptr) return {{}, {}, FaultOfErrno(errno, FileOperation::kLookUp)};
  struct stat status {};
  if (::stat(path.get(), &status) != 0)
    return {{}, {}, FaultOfErrno(errno, FileOperation::kLookUp)};
  if (!S_ISREG(status.st_mode)) return {{}, {}, Fault::kAccessRefused};
  return {path.get(), StampOfStatus(status), Fault::kNone};
}

// Once the file exists nothing may throw, or it would stay: the record of it is made without
// exceptions, and the name is moved into the result.
Temporary CreatePosixTemporaryBeside(std::string_view beside, const FileStamp& like) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = NameBeside(beside, "new", static_cast<unsigned long>(::getpid()), attempt);
    int descriptor = CreateExclusively(
        name, like == kNoFileStamp ? std::nullopt : std::optional(like.Permissions));
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) {
      return {nullptr, {}, FaultOfErrno(errno, FileOperation::kCreateTemporary)};
    }
    std::unique_ptr<File> file(new (std::nothrow) PosixFile(descriptor));
    if (file == nullptr) {
      ::close(descriptor);
      ::unlink(name.c_str());
      return {nullptr, {}, Fault::kNoMemory};
    }
    return {std::move(file), std::move(name), Fault::kNone};
  }
  return {nullptr, {}, Fault::kOther};
}

Fault ReplacePosixFile(std::string_view replacement, std::string_view original,
                       std::string_view backup) {
  // Every name made first: once the new file is in place nothing may fail.
  std::string path(original);
  std::string new_path(replacement);
  std::string directory = DirectoryOf(path);
  if (!backup.empty()) {
    Fault fault = KeepBackup(path, std::string(backup));
    if (fault != Fault::kNone) return fault;
  }
  if (::rename(new_path.c_str(), path.c_str()) != 0) {
    return FaultOfErrno(errno, FileOperation::kReplace);
  }
  FlushDirectory(directory);
  return Fault::kNone;
}

Fault PlacePosixFile(std::string_view replacement, std::string_view name) {
  std::string new_path(replacement);
  std::string path(name);
  std::string directory = DirectoryOf(path);
  if (!RenameRefusingATakenName(new_path, path)) {
    if (errno == EEXIST) return Fault::kChangedWhileRead;
    return FaultOfErrno(errno, FileOperation::kReplace);
  }
  FlushDirectory(directory);
  return Fault::kNone;
}

Fault RemovePosixFile(const std::string& name) {
  if (::unlink(name.c_str()) != 0) return FaultOfErrno(errno, FileOperation::kRemove);
  return Fault::kNone;
}

}  // namespace tiding::platform
