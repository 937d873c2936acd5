// Every fault the host can report, at every file operation of a run, through the real run driver
// in one process: the report, and what the bulletin holds afterwards.
#include <gtest/gtest.h>

#include <array>

#include "run/error_stop.h"
#include "run/run_driver.h"
#include "support/failure_of.h"
#include "support/fault_injecting_host.h"
#include "support/faulty_run.h"
#include "support/memory_host.h"
#include "support/reports.h"
#include "support/styles.h"

namespace tiding {
namespace {

using testing::FaultyRun;
using testing::Injection;
using testing::kBulletin;
using testing::kNews;
using testing::ReportText;
using testing::RunWith;

// An injection names a file, an operation on it, which occurrence of that operation fails, counted
// from 1, and the fault it fails with.
struct MappingCase {
  const char* Name;
  Injection Injected;
  const char* Report;
};

// Makes GoogleTest show the row's name in its messages instead of the object's bytes.
void PrintTo(const MappingCase& mapping_case, std::ostream* out) { *out << mapping_case.Name; }

using testing::kClose;
using testing::kOpenRead;
using testing::kOpenWrite;
using testing::kRead;
using testing::kWrite;

// The report depends on the operation as well as the fault. Fault::kOther gives "File not found"
// when the news is opened, "Too many files" when the bulletin is opened, and "Path/File access
// error" on a read, write or close. A new fault therefore needs a row for each operation that
// treats it differently.
const MappingCase kMappingCases[] = {
    {"NewsNoSuchFile", {kNews, kOpenRead, 1, Fault::kNoSuchFile}, "File not found"},
    {"NewsNoSuchDirectory", {kNews, kOpenRead, 1, Fault::kNoSuchDirectory}, "Path not found"},
    {"NewsNoFreeHandle", {kNews, kOpenRead, 1, Fault::kNoFreeHandle}, "Too many files"},
    {"NewsLocked", {kNews, kOpenRead, 1, Fault::kLockedOrShared}, "Permission denied"},
    {"NewsAccessRefused", {kNews, kOpenRead, 1, Fault::kAccessRefused}, "Path/File access error"},
    {"NewsNoMemory", {kNews, kOpenRead, 1, Fault::kNoMemory}, "Out of memory"},
    {"NewsOtherReason", {kNews, kOpenRead, 1, Fault::kOther}, "File not found"},
    {"NewsWriteProtected", {kNews, kOpenRead, 1, Fault::kWriteProtected}, "Permission denied"},
    {"NewsInvalidDrive", {kNews, kOpenRead, 1, Fault::kInvalidDriveUnit}, "Device unavailable"},
    {"NewsWriteFault", {kNews, kOpenRead, 1, Fault::kWriteFault}, "Device fault"},
    {"NewsDriveNotReady", {kNews, kOpenRead, 1, Fault::kDriveNotReady}, "Disk not ready"},
    {"NewsUnknownMedium", {kNews, kOpenRead, 1, Fault::kUnknownMedium}, "Disk-media error"},
    {"NewsHardwareError", {kNews, kOpenRead, 1, Fault::kHardwareError}, "Device I/O error"},
    {"BulletinNoSuchDirectory",
     {kBulletin, kOpenWrite, 1, Fault::kNoSuchDirectory},
     "Path not found"},
    {"BulletinNoFreeHandle", {kBulletin, kOpenWrite, 1, Fault::kNoFreeHandle}, "Too many files"},
    {"BulletinLocked", {kBulletin, kOpenWrite, 1, Fault::kLockedOrShared}, "Permission denied"},
    {"BulletinAccessRefused",
     {kBulletin, kOpenWrite, 1, Fault::kAccessRefused},
     "Path/File access error"},
    {"BulletinDirectoryFull", {kBulletin, kOpenWrite, 1, Fault::kDirectoryFull}, "Too many files"},
    {"BulletinNotFound", {kBulletin, kOpenWrite, 1, Fault::kNoSuchFile}, "File not found"},
    {"BulletinNoMemory", {kBulletin, kOpenWrite, 1, Fault::kNoMemory}, "Out of memory"},
    {"BulletinOtherReason", {kBulletin, kOpenWrite, 1, Fault::kOther}, "Too many files"},
    {"BulletinWriteProtected",
     {kBulletin, kOpenWrite, 1, Fault::kWriteProtected},
     "Permission denied"},
    {"ReadLocked", {kNews, kRead, 1, Fault::kLockedOrShared}, "Permission denied"},
    {"ReadRefused", {kNews, kRead, 1, Fault::kAccessRefused}, "Path/File access error"},
    {"ReadOtherReason", {kNews, kRead, 1, Fault::kOther}, "Path/File access error"},
    {"ReadHardwareError", {kNews, kRead, 1, Fault::kHardwareError}, "Device I/O error"},
    {"ReadDriveNotReady", {kNews, kRead, 1, Fault::kDriveNotReady}, "Disk not ready"},
    {"WriteLocked", {kBulletin, kWrite, 1, Fault::kLockedOrShared}, "Permission denied"},
    {"WriteDiskTookLess", {kBulletin, kWrite, 1, Fault::kDiskTookLess}, "Disk full"},
    {"WriteOtherReason", {kBulletin, kWrite, 1, Fault::kOther}, "Path/File access error"},
    {"WriteProtectedDuringTheRun",
     {kBulletin, kWrite, 2, Fault::kWriteProtected},
     "Permission denied"},
    {"WriteHardwareError", {kBulletin, kWrite, 2, Fault::kHardwareError}, "Device I/O error"},
    {"WriteFault", {kBulletin, kWrite, 1, Fault::kWriteFault}, "Device fault"},
    {"CloseBulletinOtherReason", {kBulletin, kClose, 1, Fault::kOther}, "Path/File access error"},
    {"CloseNewsLocked", {kNews, kClose, 1, Fault::kLockedOrShared}, "Permission denied"},
};

class FaultMapping : public ::testing::TestWithParam<MappingCase> {};

// Each row is a complete run with a single fault, and the exit code is 255 whichever operation
// fails, a close included.
TEST_P(FaultMapping, GivesTheFailureOfItsRow) {
  FaultyRun run = RunWith({GetParam().Injected});
  EXPECT_EQ(run.ExitCode, 255);
  EXPECT_EQ(ReportText(run.Output), GetParam().Report) << run.Output;
}

// The row names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Faults, FaultMapping, ::testing::ValuesIn(kMappingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The count of zero is the stronger check: the bulletin was not even opened for writing, so its
// old bytes were never at risk. This holds only while the driver opens the news first.
TEST(Faults, AFailedOpenOfTheNewsFileLeavesTheBulletinUntouched) {
  testing::MemoryHost memory;
  memory.Files[kBulletin] = "old bytes";
  testing::FaultInjectingHost host(memory);
  host.FailOn(kNews, kOpenRead, 1, Fault::kAccessRefused);
  EXPECT_EQ(RunTiding(host), 255);
  EXPECT_EQ(memory.Files[kBulletin], "old bytes");
  EXPECT_EQ(host.Count(kBulletin, kOpenWrite), 0);
}

// Calls the host directly, without the run driver, to see the Failure itself and not just its
// printed report. For each operation the failure must carry the same operation and fault that were
// injected, and the error code that ErrorCodeFor derives from the two.
TEST(Faults, AFailureOfTheHostCarriesItsFaultAndTheOperation) {
  constexpr OperationFault kFaults[] = {{kOpenRead, Fault::kNoSuchDirectory},
                                        {kRead, Fault::kHardwareError},
                                        {kOpenWrite, Fault::kDirectoryFull},
                                        {kWrite, Fault::kDiskTookLess},
                                        {kClose, Fault::kWriteFault}};
  for (const OperationFault& fault : kFaults) {
    testing::MemoryHost memory;
    // Gives the reading cases a file to open, so that the injected fault is the only thing that
    // can go wrong.
    memory.Files[kNews] = "news";
    testing::FaultInjectingHost host(memory);
    // Faults are keyed by file name, so the writing cases use the news name as well.
    host.FailOn(kNews, fault.Operation, 1, fault.Reason);
    std::optional<Failure> failure = testing::FailureOf([&] {
      // Only the open and read cases take the reading path. The close case opens for writing,
      // writes "more" successfully and then fails in Close. In the other cases the exception
      // leaves the lambda at the injected operation, and the later calls do not run.
      bool reads = fault.Operation == kOpenRead || fault.Operation == kRead;
      std::unique_ptr<platform::File> file = reads ? host.OpenForReading(kNews, Address::kNone)
                                                   : host.OpenForWriting(kNews, Address::kNone);
      std::array<char, 4> bytes{};
      if (reads) file->Read(bytes, Address::kNone);
      if (fault.Operation != kOpenWrite && !reads) file->Write("more", Address::kNone);
      file->Close(Address::kNone);
    });
    // Stops here when nothing was thrown, since the checks below dereference the optional.
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->HostCause(), fault);
    EXPECT_EQ(failure->Code(), ErrorCodeFor(fault.Operation, fault.Reason));
  }
  // A failure that the program raises itself has no host fault behind it, and Fault::kNone is how
  // a caller can tell the two kinds apart.
  EXPECT_EQ(testing::FailureOf(
                [] { Fail({.What = Cause::kNewsEndsInsideItem}, Address::kNewsEndsInsideItem); })
                ->HostCause()
                .Reason,
            Fault::kNone);
}

TEST(Faults, AFailedWriteLeavesWhatTheDiskTookAndIsNotWrittenAgain) {
  // The first write puts 512 bytes on the disk and the second fails with nothing taken, so exactly
  // 512 remain. The stop still closes the bulletin afterwards; if that wrote the failed buffer out
  // again, there would be more bytes or a second report.
  FaultyRun run = RunWith({{kBulletin, kWrite, 2, Fault::kDiskTookLess}});
  EXPECT_EQ(run.Bulletin.size(), 512U);
  EXPECT_EQ(ReportText(run.Output), "Disk full")
      << "one report line, none for writing out the same buffer again";
}

TEST(Faults, AShortWriteIsADiskFullAndTheFileHoldsWhatWasTaken) {
  testing::MemoryHost memory;
  // Enough news for the bulletin to need a second write, the one that is cut short.
  memory.Files[kNews] = testing::FiveItems();
  testing::FaultInjectingHost host(memory);
  // The second write takes only 100 bytes. Added to the 512 of the first, this leaves 612 in the
  // file, and the shortfall alone must raise the failure, although the host reports no fault of
  // its own.
  host.ShortWrite(kBulletin, 2, 100);
  EXPECT_EQ(RunTiding(host), 255);
  EXPECT_EQ(ReportText(memory.StandardOutput), "Disk full");
  EXPECT_EQ(memory.Files[kBulletin].size(), 512U + 100U);
}

// The read fails before the bulletin has had any write, so its write number 1 is the one made
// while the stop closes the files. The second report must repeat the first one's address, not give
// the place where the closing write failed.
TEST(Faults, AFailureWhileTheStopWritesOutGivesAFurtherLineAtTheSameAddress) {
  // Reading fails while the header is still in the buffer, and writing it out fails too.
  FaultyRun run = RunWith(
      {{kNews, kRead, 1, Fault::kHardwareError}, {kBulletin, kWrite, 1, Fault::kDiskTookLess}});
  std::vector<testing::Report> reports = testing::ReportsIn(run.Output);
  ASSERT_EQ(reports.size(), 2U) << run.Output;
  EXPECT_EQ(reports[0].Text, "Device I/O error");
  EXPECT_EQ(reports[1].Text, "Disk full");
  EXPECT_EQ(reports[0].Address, reports[1].Address);
  // The first CR LF ends the earlier report and the second opens this one, which leaves one blank
  // line between them. Nothing may follow the second report.
  EXPECT_TRUE(run.Output.ends_with("\r\n\r\nDisk full in module TIDING   at address " +
                                   reports[1].Address + "\r\n"));
}

// The write that fails is the one made by the final close. In the Wildcat style the completion
// message is already out by then, so the report comes after it. In the ANSI style the close comes
// before the message, so a failure there keeps "Processing Complete!" from being printed.
TEST(Faults, AFailureAtTheLastCloseFollowsTheCompletionMessageOnlyInTheWildcatStyle) {
  // The numbers 3 here and 4 below pick out that closing write for this news in each style. They
  // depend on the bulletin's length, so a change to the news or to a style's fixed text can move
  // them.
  FaultyRun wildcat = RunWith({{kBulletin, kWrite, 3, Fault::kDiskTookLess}});
  EXPECT_NE(wildcat.Output.find("Check out NEWSLTR.BBS for your output.\r\n\r\nDisk full in"),
            std::string::npos)
      << wildcat.Output;

  // The ANSI bulletin is named directly because kBulletin is the file that the default style
  // writes.
  FaultyRun ansi = RunWith({{"tiding.ans", kWrite, 4, Fault::kDiskTookLess}}, testing::kAnsi);
  EXPECT_EQ(ReportText(ansi.Output), "Disk full");
  EXPECT_EQ(ansi.Output.find("Processing Complete!"), std::string::npos) << ansi.Output;
}

}  // namespace
}  // namespace tiding
