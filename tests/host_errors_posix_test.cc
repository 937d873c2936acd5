// This host's error numbers, through the fault-injecting host and the real run driver: each
// gives the report of its row in the failure tables.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/file_posix.h"
#include "support/host_error_cases.h"

namespace tiding {
namespace {

using testing::kClose;
using testing::kOpenRead;
using testing::kOpenWrite;
using testing::kRead;
using testing::kWrite;
using HostErrorCase = testing::HostErrorCase<int>;

// Pairs an errno value with the file operation it strikes and the error text the user should then
// see, and runs each pair as a test of its own. The operation matters as much as the number:
// ENOSPC gives "Too many files" when the bulletin is opened but "Disk full" when it is written,
// and ENOMEM differs between open and read. The EINVAL rows stand for numbers without a row of
// their own, whose text depends on the operation alone.
const HostErrorCase kCases[] = {
    {"NoNewsFile", ENOENT, kOpenRead, "File not found"},
    {"NotADirectoryOnTheWay", ENOTDIR, kOpenRead, "Path not found"},
    {"NoFreeHandle", EMFILE, kOpenRead, "Too many files"},
    {"NoFreeHandleInTheSystem", ENFILE, kOpenWrite, "Too many files"},
    {"NewsUnreadable", EACCES, kOpenRead, "Path/File access error"},
    {"BulletinReadOnly", EACCES, kOpenWrite, "Path/File access error"},
    {"BulletinIsADirectory", EISDIR, kOpenWrite, "Path/File access error"},
    {"BulletinBusy", ETXTBSY, kOpenWrite, "Permission denied"},
    {"ReadOnlyDisk", EROFS, kOpenWrite, "Permission denied"},
    {"DirectoryFull", ENOSPC, kOpenWrite, "Too many files"},
    {"DiskFull", ENOSPC, kWrite, "Disk full"},
    {"QuotaFull", EDQUOT, kWrite, "Disk full"},
    {"FileTooBig", EFBIG, kWrite, "Disk full"},
    {"NoMemoryToOpen", ENOMEM, kOpenRead, "Out of memory"},
    {"NoMemoryToRead", ENOMEM, kRead, "Path/File access error"},
    {"ReadIoError", EIO, kRead, "Device I/O error"},
    {"CloseIoError", EIO, kClose, "Device I/O error"},
    {"NoDevice", ENXIO, kOpenWrite, "Device unavailable"},
    {"NoMedium", ENOMEDIUM, kOpenRead, "File not found"},
    {"UnlistedOnTheNewsFile", EINVAL, kOpenRead, "File not found"},
    {"UnlistedOnTheBulletin", EINVAL, kOpenWrite, "Too many files"},
    {"UnlistedOnARead", EINVAL, kRead, "Path/File access error"},
};

class PosixErrors : public ::testing::TestWithParam<HostErrorCase> {};

// The platform's own errno mapping is handed to the shared helper, so the test exercises that
// function and keeps no second copy of the mapping.
TEST_P(PosixErrors, GiveTheReportOfTheirRow) {
  testing::ExpectTheReportOfItsRow(GetParam(), platform::FaultOfErrno);
}

INSTANTIATE_TEST_SUITE_P(HostErrors, PosixErrors, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tiding
