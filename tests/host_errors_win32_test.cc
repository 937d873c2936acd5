// This host's system error codes, through the fault-injecting host and the real run driver: each
// gives the report of its row in the failure tables.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/file_win32.h"
#include "support/host_error_cases.h"

namespace tiding {
namespace {

using testing::kClose;
using testing::kOpenRead;
using testing::kOpenWrite;
using testing::kRead;
using testing::kWrite;
using HostErrorCase = testing::HostErrorCase<DWORD>;

// A row holds a test name, the injected code, the operation that meets it and the text of the
// report. The operation matters as much as the code: ERROR_DISK_FULL gives "Disk full" on kWrite
// but "Too many files" on kOpenWrite, and ERROR_OUTOFMEMORY gives "Out of memory" on an open but
// "Path/File access error" on kRead. The three Unlisted rows pin the fallback, which also differs
// by operation.
const HostErrorCase kCases[] = {
    {"FileNotFound", ERROR_FILE_NOT_FOUND, kOpenRead, "File not found"},
    {"BulletinNotFoundOnCreation", ERROR_FILE_NOT_FOUND, kOpenWrite, "File not found"},
    {"PathNotFoundToTheNews", ERROR_PATH_NOT_FOUND, kOpenRead, "Path not found"},
    {"PathNotFoundToTheBulletin", ERROR_PATH_NOT_FOUND, kOpenWrite, "Path not found"},
    {"TooManyOpenFiles", ERROR_TOO_MANY_OPEN_FILES, kOpenRead, "Too many files"},
    {"TooManyOpenFilesForTheBulletin", ERROR_TOO_MANY_OPEN_FILES, kOpenWrite, "Too many files"},
    {"NewsAccessDenied", ERROR_ACCESS_DENIED, kOpenRead, "Path/File access error"},
    {"BulletinAccessDenied", ERROR_ACCESS_DENIED, kOpenWrite, "Path/File access error"},
    {"WriteAccessDenied", ERROR_ACCESS_DENIED, kWrite, "Path/File access error"},
    {"NotEnoughMemoryToOpen", ERROR_NOT_ENOUGH_MEMORY, kOpenRead, "Out of memory"},
    {"OutOfMemoryToOpen", ERROR_OUTOFMEMORY, kOpenWrite, "Out of memory"},
    {"OutOfMemoryToRead", ERROR_OUTOFMEMORY, kRead, "Path/File access error"},
    {"InvalidDrive", ERROR_INVALID_DRIVE, kOpenRead, "Device unavailable"},
    {"WriteProtect", ERROR_WRITE_PROTECT, kWrite, "Permission denied"},
    {"WriteProtectOnCreation", ERROR_WRITE_PROTECT, kOpenWrite, "Permission denied"},
    {"NotReady", ERROR_NOT_READY, kRead, "Disk not ready"},
    {"NotDosDisk", ERROR_NOT_DOS_DISK, kOpenRead, "Disk-media error"},
    {"WriteFault", ERROR_WRITE_FAULT, kWrite, "Device fault"},
    {"Crc", ERROR_CRC, kRead, "Device I/O error"},
    {"Seek", ERROR_SEEK, kRead, "Device I/O error"},
    {"SectorNotFound", ERROR_SECTOR_NOT_FOUND, kWrite, "Device I/O error"},
    {"ReadFault", ERROR_READ_FAULT, kRead, "Device I/O error"},
    {"GeneralFailure", ERROR_GEN_FAILURE, kClose, "Device I/O error"},
    {"SharingViolationOnTheNews", ERROR_SHARING_VIOLATION, kOpenRead, "Permission denied"},
    {"SharingViolationOnTheBulletin", ERROR_SHARING_VIOLATION, kOpenWrite, "Permission denied"},
    {"LockViolationOnARead", ERROR_LOCK_VIOLATION, kRead, "Permission denied"},
    {"LockViolationOnAWrite", ERROR_LOCK_VIOLATION, kWrite, "Permission denied"},
    {"HandleDiskFull", ERROR_HANDLE_DISK_FULL, kWrite, "Disk full"},
    {"DiskFull", ERROR_DISK_FULL, kWrite, "Disk full"},
    {"DiskFullOnCreationIsAFullDirectory", ERROR_DISK_FULL, kOpenWrite, "Too many files"},
    {"FileExistsOnCreation", ERROR_FILE_EXISTS, kOpenWrite, "Too many files"},
    {"UnlistedOnTheNewsFile", ERROR_INVALID_NAME, kOpenRead, "File not found"},
    {"UnlistedOnTheBulletin", ERROR_BAD_NETPATH, kOpenWrite, "Too many files"},
    {"UnlistedOnARead", ERROR_INVALID_PARAMETER, kRead, "Path/File access error"},
};

// Empty because a row carries all that its test needs; the class ties the parameter type to the
// suite's name.
class WindowsErrors : public ::testing::TestWithParam<HostErrorCase> {};

TEST_P(WindowsErrors, GiveTheReportOfTheirRow) {
  // The translation is handed over as a function beside the row, and the helper makes the checks.
  testing::ExpectTheReportOfItsRow(GetParam(), platform::FaultOfSystemError);
}

// The row's name becomes the end of the test's name. GoogleTest takes only letters, digits and
// underscores there and stops on a duplicate, so a new row needs a name of its own in that form.
INSTANTIATE_TEST_SUITE_P(HostErrors, WindowsErrors, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The steps of replacing a file, which only a companion takes, in the errors that wine does not
// give: ReplaceFileW's own, and a full disk or no memory where the steps meet them.
TEST(HostErrors, TheStepsOfReplacingAFile) {
  using platform::Fault;
  using platform::FileOperation;
  // One expected translation: a code, the step that met it, and the reason it must become.
  struct Row {
    DWORD Error;
    FileOperation Operation;
    Fault Reason;
  };
  // The same code splits by step here too. ERROR_DISK_FULL is kDirectoryFull while creating or
  // replacing but kDiskTookLess while flushing; ERROR_OUTOFMEMORY is kNoMemory when the temporary
  // file is created and kOther at the replacement. One row per code would lose these differences.
  constexpr Row kRows[] = {
      {ERROR_UNABLE_TO_REMOVE_REPLACED, FileOperation::kReplace, Fault::kLockedOrShared},
      {ERROR_UNABLE_TO_MOVE_REPLACEMENT, FileOperation::kReplace, Fault::kOther},
      {ERROR_DISK_FULL, FileOperation::kCreateTemporary, Fault::kDirectoryFull},
      {ERROR_DISK_FULL, FileOperation::kReplace, Fault::kDirectoryFull},
      {ERROR_DISK_FULL, FileOperation::kFlush, Fault::kDiskTookLess},
      {ERROR_HANDLE_DISK_FULL, FileOperation::kFlush, Fault::kDiskTookLess},
      {ERROR_NOT_ENOUGH_MEMORY, FileOperation::kLookUp, Fault::kNoMemory},
      {ERROR_OUTOFMEMORY, FileOperation::kCreateTemporary, Fault::kNoMemory},
      {ERROR_OUTOFMEMORY, FileOperation::kReplace, Fault::kOther},
  };
  for (const Row& row : kRows) {
    // The rows share one test, so the code is printed to tell which one failed, and EXPECT lets
    // the rows after it still run.
    EXPECT_EQ(platform::FaultOfSystemError(row.Error, row.Operation), row.Reason) << row.Error;
  }
}

}  // namespace
}  // namespace tiding
