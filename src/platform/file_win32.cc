#include "platform/file_win32.h"

#include <windows.h>

#include <new>
#include <string>

#include "platform/wide_text_win32.h"

namespace tiding::platform {

// Windows system error codes 1 to 88 are the extended error codes of DOS, so most rows of the
// failure tables have a code of their own here. Choices left open:
// - a full disk on a creation is a full directory (the creation needs a new entry), on a write
//   a disk that took less;
// - no memory counts only where a file is opened; elsewhere it is an unlisted reason;
// - a file that appeared between the test for it and its creation (ERROR_FILE_EXISTS) is an
//   unlisted refusal of the creation;
// - a replaced file that ReplaceFileW could not remove is most often one that another program
//   holds open.
Fault FaultOfSystemError(unsigned long error, FileOperation operation) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return Fault::kNoSuchFile;
    case ERROR_PATH_NOT_FOUND:
      return Fault::kNoSuchDirectory;
    case ERROR_TOO_MANY_OPEN_FILES:
      return Fault::kNoFreeHandle;
    case ERROR_ACCESS_DENIED:
      return Fault::kAccessRefused;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return OpensAFile(operation) ? Fault::kNoMemory : Fault::kOther;
    case ERROR_INVALID_DRIVE:
      return Fault::kInvalidDriveUnit;
    case ERROR_WRITE_PROTECT:
      return Fault::kWriteProtected;
    case ERROR_NOT_READY:
      return Fault::kDriveNotReady;
    case ERROR_NOT_DOS_DISK:
      return Fault::kUnknownMedium;
    case ERROR_WRITE_FAULT:
      return Fault::kWriteFault;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
      return Fault::kHardwareError;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
      return Fault::kLockedOrShared;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      if (MakesAnEntry(operation)) return Fault::kDirectoryFull;
      if (PutsBytesOnDisk(operation)) return Fault::kDiskTookLess;
      return Fault::kOther;
    default:
      return Fault::kOther;
  }
}

namespace {

FileStamp StampOfInformation(const BY_HANDLE_FILE_INFORMATION& information) {
  auto whole = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
  return {information.dwVolumeSerialNumber,
          whole(information.nFileIndexHigh, information.nFileIndexLow),
          whole(information.nFileSizeHigh, information.nFileSizeLow),
          static_cast<std::int64_t>(whole(information.ftLastWriteTime.dwHighDateTime,
                                          information.ftLastWriteTime.dwLowDateTime)),
          information.dwFileAttributes,
          0,
          0,
          information.nNumberOfLinks};
}

// Sharing: the news file may be read by others while this run reads it (a board that shows news
// is not locked out), but not be written. The bulletin likewise may be read but not written by
// others while this run writes it; a board that holds the bulletin open against writing makes
// the open fail with a sharing violation, "Permission denied", and the bulletin stays whole.
constexpr DWORD kShareWhileReading = FILE_SHARE_READ;
constexpr DWORD kShareWhileWriting = FILE_SHARE_READ;

class WindowsFile final : public File {
 public:
  explicit WindowsFile(HANDLE handle) : handle_(handle) {}
  ~WindowsFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  ReadResult TryRead(std::span<char> buffer) override {
    DWORD got = 0;
    if (!::ReadFile(handle_, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
      DWORD error = ::GetLastError();
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, Fault::kNone};
      return {0, FaultOfSystemError(error, FileOperation::kRead)};
    }
    return {got, Fault::kNone};
  }

  WriteResult TryWrite(std::string_view bytes) override {
    std::size_t taken = 0;
    while (taken < bytes.size()) {
      DWORD put = 0;
      if (!::WriteFile(handle_, bytes.data() + taken, static_cast<DWORD>(bytes.size() - taken),
                       &put, nullptr)) {
        return {taken, FaultOfSystemError(::GetLastError(), FileOperation::kWrite)};
      }
      if (put == 0) return {taken, Fault::kDiskTookLess};
      taken += put;
    }
    return {taken, Fault::kNone};
  }

  Fault TryCutToZero() override {
    if (::GetFileType(handle_) != FILE_TYPE_DISK) return Fault::kNone;  // nothing to cut
    LARGE_INTEGER start{};
    if (!::SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle_)) {
      return FaultOfSystemError(::GetLastError(), FileOperation::kWrite);
    }
    return Fault::kNone;
  }

  StampResult TryStamp() override {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle_, &information)) {
      return {{}, FaultOfSystemError(::GetLastError(), FileOperation::kLookUp)};
    }
    return {StampOfInformation(information), Fault::kNone};
  }

  Fault TryFlush() override {
    if (::GetFileType(handle_) != FILE_TYPE_DISK) return Fault::kNone;  // nothing to flush
    if (!::FlushFileBuffers(handle_)) {
      return FaultOfSystemError(::GetLastError(), FileOperation::kFlush);
    }
    return Fault::kNone;
  }

  Fault TryClose() override {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(handle)) return FaultOfSystemError(::GetLastError(), FileOperation::kClose);
    return Fault::kNone;
  }

 private:
  HANDLE handle_;
};

// A path as the system's file calls take it. A long one becomes the "\\?\" form of the full path,
// which Windows needs past MAX_PATH where long paths are not enabled (Windows 7 and 8, and later
// ones with the setting off); messages keep the name as it was given.
std::wstring SystemPath(std::string_view name) {
  std::wstring wide = WideText(name);
  // Room for the names this program makes beside a file.
  constexpr std::size_t kShortEnough = MAX_PATH - 40;
  if (wide.size() < kShortEnough || wide.starts_with(L"\\\\?\\")) return wide;
  DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return wide;
  std::wstring full(length, L'\0');
  length = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  full.resize(length);
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

HANDLE Open(const std::wstring& name, DWORD access, DWORD sharing, DWORD disposition) {
  return ::CreateFileW(name.c_str(), access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

Opened FailedOpen(FileOperation operation) {
  return {nullptr, FaultOfSystemError(::GetLastError(), operation)};
}

Fault LastFault(FileOperation operation) { return FaultOfSystemError(::GetLastError(), operation); }

// Tries so many names beside a file before it gives up: each is taken only by a file that
// another run of the same process number left, or by someone who chose it on purpose.
constexpr int kAttempts = 100;

// The attributes that a new file may be given at its creation and that say nothing of its
// access: a read-only file could not be put in the place of another.
constexpr DWORD kAttributesGiven = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                   FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The path of the file a handle is open on, every link followed.
std::wstring FinalPath(HANDLE handle) {
  DWORD length = ::GetFinalPathNameByHandleW(handle, nullptr, 0, FILE_NAME_NORMALIZED);
  if (length == 0) return {};
  std::wstring path(length, L'\0');
  length = ::GetFinalPathNameByHandleW(handle, path.data(), length, FILE_NAME_NORMALIZED);
  path.resize(length);
  return path;
}

}  // namespace

Opened OpenWindowsFileForReading(std::string_view name) {
  HANDLE handle = Open(SystemPath(name), GENERIC_READ, kShareWhileReading, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) return FailedOpen(FileOperation::kOpenForReading);
  return {std::make_unique<WindowsFile>(handle), Fault::kNone};
}

Opened OpenWindowsStandardInput() {
  // A handle of its own, so that closing the file leaves the process's standard input.
  HANDLE process = ::GetCurrentProcess();
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (!::DuplicateHandle(process, ::GetStdHandle(STD_INPUT_HANDLE), process, &handle, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
    return FailedOpen(FileOperation::kOpenForReading);
  }
  return {std::make_unique<WindowsFile>(handle), Fault::kNone};
}

Opened OpenWindowsFileForWriting(std::string_view name) {
  std::wstring path = SystemPath(name);
  HANDLE handle = Open(path, GENERIC_WRITE, kShareWhileWriting, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_NOT_FOUND) {
    // Create it empty, close it and open it again. CREATE_NEW: never replace a file, or follow a
    // link, that appeared in between.
    HANDLE created = Open(path, GENERIC_WRITE, kShareWhileWriting, CREATE_NEW);
    if (created == INVALID_HANDLE_VALUE) return FailedOpen(FileOperation::kOpenForWriting);
    if (!::CloseHandle(created)) return FailedOpen(FileOperation::kOpenForWriting);
    handle = Open(path, GENERIC_WRITE, kShareWhileWriting, OPEN_EXISTING);
  }
  if (handle == INVALID_HANDLE_VALUE) return FailedOpen(FileOperation::kOpenForWriting);
  return {std::make_unique<WindowsFile>(handle), Fault::kNone};
}

LookedUp LookUpWindowsFile(std::string_view name) {
  // No access asked, only the file's information: no sharing mode of another program's stands
  // in the way.
  std::wstring wide_name = SystemPath(name);
  HANDLE handle =
      ::CreateFileW(wide_name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {{}, {}, LastFault(FileOperation::kLookUp)};
  BY_HANDLE_FILE_INFORMATION information{};
  LookedUp looked_up{{}, {}, Fault::kNone};
  if (!::GetFileInformationByHandle(handle, &information)) {
    looked_up.Reason = LastFault(FileOperation::kLookUp);
  } else if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
             ::GetFileType(handle) != FILE_TYPE_DISK) {
    looked_up.Reason = Fault::kAccessRefused;
  } else {
    std::wstring path = FinalPath(handle);
    // Some systems (wine, for one) give no final path past MAX_PATH: a name that is no link
    // is its own file.
    DWORD name_attributes = ::GetFileAttributesW(wide_name.c_str());
    if (path.empty() && name_attributes != INVALID_FILE_ATTRIBUTES &&
        (name_attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
      path = wide_name;
    }
    if (path.empty()) {
      looked_up.Reason = LastFault(FileOperation::kLookUp);
    } else {
      looked_up.Path = Utf8Text(path);
      looked_up.Stamp = StampOfInformation(information);
    }
  }
  ::CloseHandle(handle);
  return looked_up;
}

// Once the file exists nothing may throw, or it would stay: the record of it is made without
// exceptions, and the name is moved into the result.
Temporary CreateWindowsTemporaryBeside(std::string_view beside, const FileStamp& like) {
  DWORD attributes = like.Permissions & kAttributesGiven;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = NameBeside(beside, "new", ::GetCurrentProcessId(), attempt);
    std::wstring wide_name = SystemPath(name);
    HANDLE handle =
        ::CreateFileW(wide_name.c_str(), GENERIC_WRITE, kShareWhileWriting, nullptr, CREATE_NEW,
                      attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      DWORD error = ::GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      return {nullptr, {}, FaultOfSystemError(error, FileOperation::kCreateTemporary)};
    }
    std::unique_ptr<File> file(new (std::nothrow) WindowsFile(handle));
    if (file == nullptr) {
      ::CloseHandle(handle);
      ::DeleteFileW(wide_name.c_str());
      return {nullptr, {}, Fault::kNoMemory};
    }
    return {std::move(file), std::move(name), Fault::kNone};
  }
  return {nullptr, {}, Fault::kOther};
}

// Always ReplaceFileW, which keeps the original's attributes, security and streams, or fails
// with its cause (no REPLACEFILE_IGNORE_MERGE_ERRORS); the original goes to the backup's name,
// or to a name of this program's own beside it, removed afterwards, where no backup is wanted.
Fault ReplaceWindowsFile(std::string_view replacement, std::string_view original,
                         std::string_view backup, const FileStamp& /*expected*/) {
  std::wstring new_path = SystemPath(replacement);
  std::wstring path = SystemPath(original);
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastFault(FileOperation::kReplace);
  std::wstring backup_path;
  if (!backup.empty()) {
    backup_path = SystemPath(backup);
  } else {
    for (int attempt = 0; attempt < kAttempts && backup_path.empty(); ++attempt) {
      std::wstring name = SystemPath(NameBeside(original, "old", ::GetCurrentProcessId(), attempt));
      if (::GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES &&
          ::GetLastError() == ERROR_FILE_NOT_FOUND) {
        backup_path = name;
      }
    }
    if (backup_path.empty()) return Fault::kOther;
  }
  // Windows refuses to replace a read-only file: it is read-only for the time of the
  // replacement no more, and the new file and the backup are read-only again afterwards.
  bool read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (read_only && !::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
    return LastFault(FileOperation::kReplace);
  }
  if (::ReplaceFileW(path.c_str(), new_path.c_str(), backup_path.c_str(), 0, nullptr, nullptr)) {
    if (read_only) {
      ::SetFileAttributesW(path.c_str(),
                           ::GetFileAttributesW(path.c_str()) | FILE_ATTRIBUTE_READONLY);
    }
    if (backup.empty()) {
      ::DeleteFileW(backup_path.c_str());
    } else if (read_only) {
      ::SetFileAttributesW(backup_path.c_str(), attributes);
    }
    return Fault::kNone;
  }
  DWORD error = ::GetLastError();
  if (read_only) ::SetFileAttributesW(path.c_str(), attributes);
  if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
    // The original went to the backup's name and the new file could not follow in its place:
    // the original goes back.
    ::MoveFileExW(backup_path.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH);
  }
  return FaultOfSystemError(error, FileOperation::kReplace);
}

Opened HoldWindowsFile(std::string_view path) {
  // Others may read, write and rename it: the lock alone keeps another run out.
  HANDLE handle = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FailedOpen(FileOperation::kLookUp);
  auto file = std::make_unique<WindowsFile>(handle);
  // A byte far past the end of any news file, which no reader locks: the board's own tiding
  // still reads the file.
  OVERLAPPED past_the_end{};
  past_the_end.Offset = 0xFFFFFFFE;
  past_the_end.OffsetHigh = 0x7FFFFFFF;
  if (!::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                    &past_the_end)) {
    return FailedOpen(FileOperation::kLookUp);
  }
  return {std::move(file), Fault::kNone};
}

// A move that never takes the place of a file: without MOVEFILE_REPLACE_EXISTING it refuses a
// name that is taken.
Fault PlaceWindowsFile(std::string_view replacement, std::string_view name) {
  if (::MoveFileExW(SystemPath(replacement).c_str(), SystemPath(name).c_str(),
                    MOVEFILE_WRITE_THROUGH)) {
    return Fault::kNone;
  }
  DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return Fault::kChangedWhileRead;
  return FaultOfSystemError(error, FileOperation::kReplace);
}

Fault RemoveWindowsFile(const std::string& name) {
  if (!::DeleteFileW(SystemPath(name).c_str())) return LastFault(FileOperation::kRemove);
  return Fault::kNone;
}

}  // namespace tiding::platform
