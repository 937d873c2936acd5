#include "platform/file_posix.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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
  return {static_cast<std::uint64_t>(status.st_dev),
          static_cast<std::uint64_t>(status.st_ino),
          static_cast<std::uint64_t>(status.st_size),
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond +
              status.st_mtim.tv_nsec,
          static_cast<std::uint32_t>(status.st_mode & 07777),
          static_cast<std::uint32_t>(status.st_uid),
          static_cast<std::uint32_t>(status.st_gid),
          static_cast<std::uint64_t>(status.st_nlink)};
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

// More links than this on the way to a file are a loop, as the kernel counts them.
constexpr int kMostLinks = 40;

// A descriptor that closes itself.
class Descriptor {
 public:
  explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  int Get() const { return descriptor_; }
  int Release() { return std::exchange(descriptor_, -1); }

 private:
  int descriptor_;
};

std::string UserName(uid_t user) {
  std::array<char, 4096> buffer{};
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    return found->pw_name;
  return std::to_string(user);
}

std::string GroupName(gid_t group) {
  std::array<char, 4096> buffer{};
  struct group entry {};
  struct group* found = nullptr;
  if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    return found->gr_name;
  return std::to_string(group);
}

LookedUp Refusing(Refused refused, const struct stat* status = nullptr) {
  LookedUp looked_up{{}, {}, Fault::kAccessRefused, std::move(refused)};
  if (status != nullptr) looked_up.Stamp = StampOfStatus(*status);
  return looked_up;
}

LookedUp FailedLookUp(int error) { return {{}, {}, FaultOfErrno(error, FileOperation::kLookUp)}; }

// A name longer than its folder takes is refused with its cause: no error number of tiding's
// says it.
LookedUp FailedLookUp(int error, const std::string& name) {
  if (error == ENAMETOOLONG) return Refusing({.Reason = Refusal::kNameTooLong, .Name = name});
  return FailedLookUp(error);
}

std::string KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "a device";
}

// The names of a file's extended attributes; none where the file system keeps none.
std::optional<std::vector<std::string>> AttributeNames(int descriptor) {
  std::vector<char> list;
  for (;;) {
    ssize_t size = ::flistxattr(descriptor, nullptr, 0);
    if (size < 0) {
      if (errno == ENOTSUP) return std::vector<std::string>{};
      return std::nullopt;
    }
    list.resize(static_cast<std::size_t>(size));
    size = ::flistxattr(descriptor, list.data(), list.size());
    if (size >= 0) {
      list.resize(static_cast<std::size_t>(size));
      break;
    }
    if (errno != ERANGE) return std::nullopt;
  }
  std::vector<std::string> names;
  for (std::size_t at = 0; at < list.size();) {
    std::string name(list.data() + at);
    at += name.size() + 1;
    names.push_back(std::move(name));
  }
  return names;
}

// The value of an attribute, into `value`; false, with errno set, where the file has none or it
// cannot be read.
bool ReadAttribute(int descriptor, const char* name, std::string& value) {
  for (;;) {
    ssize_t size = ::fgetxattr(descriptor, name, nullptr, 0);
    if (size < 0) return false;
    value.assign(static_cast<std::size_t>(size), '\0');
    size = ::fgetxattr(descriptor, name, value.data(), value.size());
    if (size >= 0) {
      value.resize(static_cast<std::size_t>(size));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

constexpr const char* kAccessList = "system.posix_acl_access";

// An attribute that a new file never gets: it would give the file's bytes powers, or it is the
// kernel's trust, which the running user does not give.
bool IsNeverCopied(std::string_view name) {
  return name == "security.capability" || name.starts_with("trusted.");
}

// What makes the file one that is not rewritten: a setuid or setgid bit, or an attribute that is
// never copied.
Refused RefusalOfFile(int descriptor, const struct stat& status) {
  if ((status.st_mode & S_ISUID) != 0) return {.Reason = Refusal::kSetId, .Kind = "setuid"};
  if ((status.st_mode & S_ISGID) != 0) return {.Reason = Refusal::kSetId, .Kind = "setgid"};
  std::optional<std::vector<std::string>> names = AttributeNames(descriptor);
  for (const std::string& name : names.value_or(std::vector<std::string>{})) {
    if (IsNeverCopied(name)) return {.Reason = Refusal::kSecurityAttribute, .Kind = name};
  }
  return {};
}

// The parts of a path between its slashes, in order.
std::deque<std::string> PartsOf(const std::string& path) {
  std::deque<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    parts.emplace_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  return parts;
}

Descriptor OpenDirectoryAt(int directory, const char* name) {
  for (;;) {
    int descriptor = ::openat(directory, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor >= 0 || errno != EINTR) return Descriptor(descriptor);
  }
}

// A new file, created exclusively, open for writing and with the permissions given: the
// private ones while it is to be another file's, or those the umask leaves a new file; -1 with
// errno set when it could not be made.
int CreateExclusively(const std::string& name, mode_t permissions) {
  for (;;) {
    int descriptor =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
    if (descriptor >= 0 || errno != EINTR) return descriptor;
  }
}

constexpr mode_t kPrivate = S_IRUSR | S_IWUSR;
constexpr mode_t kNewFile = 0666;

struct Given {
  Fault Reason = Fault::kNone;
  Refused Refusal{};
};

// Gives the new file the owner and group, permissions, access list and other attributes of the
// original, in that order: the owner first, as a change of owner drops the set-id bits, and the
// access list after the permissions, as it sets their group class itself.
Given GiveIdentity(int to, const std::string& original, const FileStamp& like) {
  auto fault = [](int error) {
    return Given{FaultOfErrno(error, FileOperation::kCreateTemporary)};
  };
  struct stat status {};
  if (::fstat(to, &status) != 0) return fault(errno);
  if (status.st_uid != like.Owner || status.st_gid != like.Group) {
    if (::fchown(to, like.Owner, like.Group) != 0) {
      if (errno != EPERM) return fault(errno);
      // The owner who runs it may lack only the group: a group its user is not a member of.
      bool owner = ::geteuid() == like.Owner;
      return {Fault::kAccessRefused,
              {.Reason = Refusal::kOwnerNotGiven,
               .Owner = UserName(like.Owner) + ":" + GroupName(like.Group),
               .User = owner ? std::string() : UserName(like.Owner),
               .Kind = GroupName(like.Group)}};
    }
  }
  if (::fchmod(to, static_cast<mode_t>(like.Permissions)) != 0) return fault(errno);
  Descriptor from(
      ::open(original.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (from.Get() < 0) return fault(errno);
  struct stat original_status {};
  if (::fstat(from.Get(), &original_status) != 0) return fault(errno);
  if (!IsUnchanged(StampOfStatus(original_status), like)) return {Fault::kChangedWhileRead};
  auto not_kept = [](const std::string& name) {
    return Given{Fault::kAccessRefused, {.Reason = Refusal::kAttributeNotKept, .Kind = name}};
  };
  // The new file may have got an access list from its folder's default one.
  std::string value;
  if (ReadAttribute(from.Get(), kAccessList, value)) {
    if (::fsetxattr(to, kAccessList, value.data(), value.size(), 0) != 0)
      return not_kept("its access list");
  } else if (::fremovexattr(to, kAccessList) != 0 && errno != ENODATA && errno != ENOTSUP) {
    return not_kept("its access list");
  }
  std::optional<std::vector<std::string>> names = AttributeNames(from.Get());
  if (!names) return fault(errno);
  for (const std::string& name : *names) {
    if (name.starts_with("system.posix_acl_")) continue;
    if (!ReadAttribute(from.Get(), name.c_str(), value)) {
      if (errno == ENODATA) continue;  // gone meanwhile
      return fault(errno);
    }
    if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return not_kept(name);
  }
  return {};
}

// As GiveIdentity, allocating nothing that can fail unseen: the new file exists, and its maker
// must be able to remove it.
Given GiveIdentityOrNoMemory(int to, const std::string& original, const FileStamp& like) noexcept {
  try {
    return GiveIdentity(to, original, like);
  } catch (const std::bad_alloc&) {
    return {Fault::kNoMemory};
  }
}

// A copy of the file's bytes under a new name, flushed to the disk and made like the file: the
// backup where the file system has no hard links. Checked against the stamp after it is made:
// a copy that saw a change goes.
Fault CopyInto(const std::string& original, const std::string& copy, const FileStamp& expected) {
  Descriptor from(OpenDescriptor(original, O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
  if (from.Get() < 0) return FaultOfErrno(errno, FileOperation::kReplace);
  int to = CreateExclusively(copy, kPrivate);
  if (to < 0) return FaultOfErrno(errno, FileOperation::kReplace);
  PosixFile source(from.Release());
  PosixFile target(to);
  Given given = GiveIdentityOrNoMemory(to, original, expected);
  Fault fault = given.Reason;
  std::array<char, 1 << 16> block{};
  while (fault == Fault::kNone) {
    ReadResult got = source.TryRead(block);
    if (got.Reason != Fault::kNone || got.Bytes == 0) {
      fault = got.Reason;
      break;
    }
    WriteResult put = target.TryWrite({block.data(), got.Bytes});
    if (put.Reason != Fault::kNone || put.Bytes < got.Bytes) {
      fault = put.Reason != Fault::kNone ? put.Reason : Fault::kDiskTookLess;
    }
  }
  if (fault == Fault::kNone) {
    StampResult after = source.TryStamp();
    fault = after.Reason;
    if (fault == Fault::kNone && !IsUnchanged(after.Stamp, expected))
      fault = Fault::kChangedWhileRead;
  }
  if (fault == Fault::kNone) fault = target.TryFlush();
  Fault closed = target.TryClose();
  if (fault == Fault::kNone) fault = closed;
  if (fault != Fault::kNone) ::unlink(copy.c_str());
  return fault;
}

// The original under a second name beside it, for it to take the backup's place once the new
// file has its own: a hard link costs nothing and keeps the original itself; a file system
// without hard links gets a copy. Empty, with the fault, where none could be made.
std::pair<std::string, Fault> SecondName(const std::string& original, const FileStamp& expected) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string second =
        NameBeside(original, "old", static_cast<unsigned long>(::getpid()), attempt);
    if (::link(original.c_str(), second.c_str()) == 0) {
      struct stat status {};
      if (::lstat(second.c_str(), &status) != 0 || !IsUnchanged(StampOfStatus(status), expected)) {
        ::unlink(second.c_str());
        return {{}, Fault::kChangedWhileRead};
      }
      return {second, Fault::kNone};
    }
    if (errno == EEXIST) continue;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) {
      return {{}, FaultOfErrno(errno, FileOperation::kReplace)};
    }
    Fault copied = CopyInto(original, second, expected);
    if (copied == Fault::kNone) return {second, Fault::kNone};
    if (copied != Fault::kOther) return {{}, copied};
  }
  return {{}, Fault::kOther};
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

bool Exchange(const std::string& one, const std::string& other) {
  return ::renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0;
}

bool IsSameFileAs(const std::string& name, const struct stat& status) {
  struct stat other {};
  return ::lstat(name.c_str(), &other) == 0 && other.st_dev == status.st_dev &&
         other.st_ino == status.st_ino;
}

// The replacement in one exchange of the two names: the original, now under the new file's
// name, is checked against the stamp (and put back where it changed), then becomes the backup
// by a rename, or goes. A failure puts it back.
Fault ReplaceByExchange(const std::string& new_path, const std::string& path,
                        const std::string& backup, const FileStamp& expected) {
  struct stat status {};
  if (::lstat(new_path.c_str(), &status) != 0 || !IsUnchanged(StampOfStatus(status), expected)) {
    Exchange(new_path, path);
    return Fault::kChangedWhileRead;
  }
  // A backup that is a name of the original already keeps it.
  if (backup.empty() || IsSameFileAs(backup, status)) {
    ::unlink(new_path.c_str());
    return Fault::kNone;
  }
  if (::rename(new_path.c_str(), backup.c_str()) != 0) {
    Fault fault = FaultOfErrno(errno, FileOperation::kReplace);
    Exchange(new_path, path);
    return fault;
  }
  return Fault::kNone;
}

// Where the file system exchanges no names: the original gets a second name, the new file takes
// its place by a rename, and the second name then takes the backup's.
Fault ReplaceByLink(const std::string& new_path, const std::string& path, const std::string& backup,
                    const FileStamp& expected) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return FaultOfErrno(errno, FileOperation::kReplace);
  std::string second;
  if (!backup.empty() && !IsSameFileAs(backup, status)) {
    Fault fault = Fault::kNone;
    std::tie(second, fault) = SecondName(path, expected);
    if (fault != Fault::kNone) return fault;
  }
  if (::rename(new_path.c_str(), path.c_str()) != 0) {
    Fault fault = FaultOfErrno(errno, FileOperation::kReplace);
    if (!second.empty()) ::unlink(second.c_str());
    return fault;
  }
  if (!second.empty() && ::rename(second.c_str(), backup.c_str()) != 0) {
    // The original goes back, and nothing of the attempt stays.
    Fault fault = FaultOfErrno(errno, FileOperation::kReplace);
    ::rename(second.c_str(), path.c_str());
    return fault;
  }
  return Fault::kNone;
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
  // Link by link, through descriptors: each folder on the way is opened without following a
  // link, and each link is read where it stands, so that nothing is looked up twice.
  std::string given(name);
  if (given.empty()) return {{}, {}, Fault::kNoSuchFile};
  struct Link {
    std::string Name;
    uid_t Owner;
  };
  std::vector<Link> links;
  std::deque<std::string> rest = PartsOf(given);
  bool absolute = given.front() == '/';
  Descriptor directory(OpenDescriptor(absolute ? "/" : ".", O_PATH | O_DIRECTORY));
  std::string directory_path = absolute ? "/" : "";
  if (directory.Get() < 0) return FailedLookUp(errno, given);
  while (!rest.empty()) {
    std::string part = std::move(rest.front());
    rest.pop_front();
    bool last = rest.empty();
    if (part.empty() || part == ".") {
      if (last) return Refusing({.Reason = Refusal::kFolder, .Name = given});
      continue;
    }
    struct stat status {};
    if (::fstatat(directory.Get(), part.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
      return FailedLookUp(errno, given);
    if (S_ISLNK(status.st_mode)) {
      if (links.size() >= kMostLinks)
        return Refusing({.Reason = Refusal::kLinkLoop, .Name = given});
      std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
      ssize_t length = ::readlinkat(directory.Get(), part.c_str(), target.data(), target.size());
      if (length < 0) return FailedLookUp(errno, given);
      target.resize(static_cast<std::size_t>(length));
      links.push_back({directory_path + part, status.st_uid});
      std::deque<std::string> parts = PartsOf(target);
      rest.insert(rest.begin(), parts.begin(), parts.end());
      if (!target.empty() && target.front() == '/') {
        directory = Descriptor(OpenDescriptor("/", O_PATH | O_DIRECTORY));
        directory_path = "/";
        if (directory.Get() < 0) return FailedLookUp(errno, given);
      }
      continue;
    }
    if (!last) {
      if (!S_ISDIR(status.st_mode)) return {{}, {}, Fault::kNoSuchDirectory};
      directory = OpenDirectoryAt(directory.Get(), part.c_str());
      if (directory.Get() < 0) return FailedLookUp(errno, given);
      directory_path += part + "/";
      continue;
    }
    // The file itself: looked at before it is opened, so that no FIFO or device is opened.
    if (S_ISDIR(status.st_mode)) return Refusing({.Reason = Refusal::kFolder, .Name = given});
    if (!S_ISREG(status.st_mode)) {
      return Refusing({.Reason = Refusal::kNotAFile, .Kind = KindOf(status.st_mode)}, &status);
    }
    Descriptor file(::openat(directory.Get(), part.c_str(),
                             O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) return FailedLookUp(errno, given);
    struct stat opened {};
    if (::fstat(file.Get(), &opened) != 0) return FailedLookUp(errno, given);
    if (opened.st_dev != status.st_dev || opened.st_ino != status.st_ino)
      return {{}, {}, Fault::kChangedWhileRead};
    // A link is followed where the running user made it, or the owner of the file it leads to:
    // no one else's link leads a replacement elsewhere.
    for (const Link& link : links) {
      if (link.Owner != ::geteuid() && link.Owner != opened.st_uid) {
        return Refusing(
            {.Reason = Refusal::kPlantedLink, .Name = link.Name, .Owner = UserName(link.Owner)},
            &opened);
      }
    }
    Refused refused = RefusalOfFile(file.Get(), opened);
    if (refused.Reason != Refusal::kNone) return Refusing(std::move(refused), &opened);
    return {.Path = directory_path + part,
            .Stamp = StampOfStatus(opened),
            .Reason = Fault::kNone,
            .ThroughLink = !links.empty()};
  }
  return Refusing({.Reason = Refusal::kFolder, .Name = given});
}

Opened HoldPosixFile(std::string_view path) {
  int descriptor = OpenDescriptor(std::string(path), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) return FailedOpen(FileOperation::kLookUp);
  auto file = std::make_unique<PosixFile>(descriptor);
  // A lock of the open file itself, which another run's open of the same file meets, and
  // which a reader such as the board's tiding never asks for.
  while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return {nullptr, Fault::kLockedOrShared};
    if (errno != EINTR) return FailedOpen(FileOperation::kLookUp);
  }
  return {std::move(file), Fault::kNone};
}

// Once the file exists nothing may throw, or it would stay: the record of it is made without
// exceptions, and the name is moved into the result.
Temporary CreatePosixTemporaryBeside(std::string_view beside, const FileStamp& like) {
  bool like_a_file = !(like == kNoFileStamp);
  std::string beside_path(beside);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = NameBeside(beside, "new", static_cast<unsigned long>(::getpid()), attempt);
    int descriptor = CreateExclusively(name, like_a_file ? kPrivate : kNewFile);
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
    if (like_a_file) {
      Given given = GiveIdentityOrNoMemory(descriptor, beside_path, like);
      if (given.Reason != Fault::kNone) {
        file.reset();
        ::unlink(name.c_str());
        return {nullptr, {}, given.Reason, std::move(given.Refusal)};
      }
    }
    return {std::move(file), std::move(name), Fault::kNone};
  }
  return {nullptr, {}, Fault::kOther};
}

Fault ReplacePosixFile(std::string_view replacement, std::string_view original,
                       std::string_view backup, const FileStamp& expected) {
  // Every name made first: once the new file is in place nothing may fail.
  std::string path(original);
  std::string new_path(replacement);
  std::string backup_path(backup);
  std::string directory = DirectoryOf(path);
  Fault fault = Fault::kNone;
  if (Exchange(new_path, path)) {
    fault = ReplaceByExchange(new_path, path, backup_path, expected);
  } else if (errno == EINVAL || errno == ENOSYS) {
    fault = ReplaceByLink(new_path, path, backup_path, expected);
  } else {
    fault = FaultOfErrno(errno, FileOperation::kReplace);
  }
  if (fault == Fault::kNone) FlushDirectory(directory);
  return fault;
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
