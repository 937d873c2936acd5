#include "platform/file_win32.h"

#include <windows.h>

#include <string>

#include "platform/wide_text_win32.h"

namespace tiding::platform {

// Windows system error codes 1 to 88 are the extended error codes of DOS, so most rows of the
// failure tables have a code of their own here. Choices left open:
// - a full disk on a creation is a full directory (the creation needs a new entry), on a write
//   a disk that took less;
// - no memory counts only where a file is opened; elsewhere it is an unlisted reason;
// - a file that appeared between the test for it and its creation (ERROR_FILE_EXISTS) is an
//   unlisted refusal of the creation.
Fault FaultOfSystemError(unsigned long error, FileOperation operation) {
  bool opening =
      operation == FileOperation::kOpenForReading || operation == FileOperation::kOpenForWriting;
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
      return opening ? Fault::kNoMemory : Fault::kOther;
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
      return Fault::kLockedOrShared;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      if (operation == FileOperation::kOpenForWriting) return Fault::kDirectoryFull;
      if (operation == FileOperation::kWrite) return Fault::kDiskTookLess;
      return Fault::kOther;
    default:
      return Fault::kOther;
  }
}

namespace {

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

  Fault TryClose() override {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(handle)) return FaultOfSystemError(::GetLastError(), FileOperation::kClose);
    return Fault::kNone;
  }

 private:
  HANDLE handle_;
};

HANDLE Open(const std::wstring& name, DWORD access, DWORD sharing, DWORD disposition) {
  return ::CreateFileW(name.c_str(), access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

Opened FailedOpen(FileOperation operation) {
  return {nullptr, FaultOfSystemError(::GetLastError(), operation)};
}

}  // namespace

Opened OpenWindowsFileForReading(std::string_view name) {
  HANDLE handle = Open(WideText(name), GENERIC_READ, kShareWhileReading, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) return FailedOpen(FileOperation::kOpenForReading);
  return {std::make_unique<WindowsFile>(handle), Fault::kNone};
}

Opened OpenWindowsFileForWriting(std::string_view name) {
  std::wstring path = WideText(name);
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

}  // namespace tiding::platform
