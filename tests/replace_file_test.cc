// Replacing a file over hosts held in memory: the new contents in place, with and without a
// backup; each step's failure in turn, which leaves the original byte for byte and no new file;
// a change to the original while it was read; a missing file made in the same way.
#include "companions/replace_file.h"

#include <gtest/gtest.h>

#include <array>
#include <new>
#include <tuple>

#include "companions/replacement_text.h"
#include "platform/host_words.h"
#include "support/failure_of.h"
#include "support/fault_injecting_host.h"
#include "support/memory_host.h"

namespace tiding {
namespace {

using platform::Fault;
using platform::FileOperation;
using platform::ReplaceFileContents;
using testing::FailureOf;
using testing::FaultInjectingHost;
using testing::MemoryFiles;

const std::string kNews = "TIDING.TXT";
// The name under which the fault-injecting host counts operations on the new file made for kNews.
// It is initialized after kNews because it is computed from it.
const std::string kTemporary = FaultInjectingHost::TemporaryOf(kNews);
// The third file has no part in a replacement. Since whole maps are compared, a change to it or an
// extra entry fails the test just as a wrong TIDING.TXT does.
const MemoryFiles kBefore = {{"TIDING.TXT", "01-02\r\nThe old news\r\n/***/\r\n"},
                             {"TIDING.BAK", "an older backup"},
                             {"newsltr.bbs", "a bulletin"}};

// The new contents in pieces, as a line-by-line writer gives them.
void WriteNews(platform::File& file) {
  file.Write("01-02\r\n", Address::kNone);
  file.Write("The new news\r\n", Address::kNone);
  file.Write("/***/\r\n", Address::kNone);
}
const std::string kNewNews = "01-02\r\nThe new news\r\n/***/\r\n";

TEST(ReplaceFile, PutsTheNewContentsInPlaceAndKeepsTheOriginalAsTheBackup) {
  testing::MemoryHost host;
  host.Files = kBefore;
  ReplaceFileContents(host, kNews, {}, WriteNews);
  EXPECT_EQ(host.Files, (MemoryFiles{{"TIDING.TXT", kNewNews},
                                     {"TIDING.BAK", kBefore.at("TIDING.TXT")},
                                     {"newsltr.bbs", "a bulletin"}}));
  // Each call of the writer reaches the host as one write of its own size, 7, 14 and 7 bytes,
  // neither joined nor split. The tests that fail the second or third write count on this.
  EXPECT_EQ(host.WriteSizes, (std::vector<std::size_t>{7, 14, 7}));
}

TEST(ReplaceFile, WithoutABackupLeavesAnOlderOneAlone) {
  testing::MemoryHost host;
  host.Files = kBefore;
  ReplaceFileContents(host, kNews, {.KeepBackup = false}, WriteNews);
  MemoryFiles after = kBefore;
  after[kNews] = kNewNews;
  EXPECT_EQ(host.Files, after);
}

TEST(ReplaceFile, TheCompanionsMemoryHostReplacesInMemoryAlone) {
  testing::MemoryHost disk;
  disk.Files = kBefore;
  testing::MemoryFileHost memory(disk);
  // The same name is in both hosts with different contents, so the backup shows which one was
  // read: it must hold "in memory" and not the news on the disk below.
  memory.Files[kNews] = "in memory";
  ReplaceFileContents(memory, kNews, {}, WriteNews);
  EXPECT_EQ(memory.Files, (MemoryFiles{{"TIDING.TXT", kNewNews}, {"TIDING.BAK", "in memory"}}));
  // The layer underneath sees neither the new contents nor a backup.
  EXPECT_EQ(disk.Files, kBefore);
}

// One row per step that can fail: where the fault is injected, then the operation, reason and
// message that must come of it.
struct StepFailure {
  const char* Name;
  std::string File;  // as FaultInjectingHost knows it
  // Counted from 1, separately for the file and the operation: with kTemporary, kWrite and 3, the
  // first two pieces are written and the last one fails.
  int Nth;
  FileOperation Operation;
  Fault Reason;
  const char* Message;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// StepFailure. Without it a failing case would be shown as raw bytes.
void PrintTo(const StepFailure& step, std::ostream* out) { *out << step.Name; }

// The original is looked up three times in one replacement, hence the rows with Nth 1, 2 and 3 for
// kNews. A look-up added or dropped in the code under test shifts these counts. Steps on the new
// file are counted under kTemporary, while putting it in place is counted under the original's
// name. Different reasons can share a text: a full directory and a disk that took less both read
// "No space left on device".
const StepFailure kStepFailures[] = {
    {"LookingUpTheOriginal", kNews, 1, FileOperation::kLookUp, Fault::kNoSuchDirectory,
     "cannot replace TIDING.TXT: No such directory; TIDING.TXT is unchanged"},
    {"CreatingTheNewFile", kTemporary, 1, FileOperation::kCreateTemporary, Fault::kDirectoryFull,
     "cannot replace TIDING.TXT: No space left on device; TIDING.TXT is unchanged"},
    {"TheFirstWrite", kTemporary, 1, FileOperation::kWrite, Fault::kWriteProtected,
     "cannot replace TIDING.TXT: Read-only disk; TIDING.TXT is unchanged"},
    {"ALaterWrite", kTemporary, 3, FileOperation::kWrite, Fault::kDiskTookLess,
     "cannot replace TIDING.TXT: No space left on device; TIDING.TXT is unchanged"},
    {"Flushing", kTemporary, 1, FileOperation::kFlush, Fault::kHardwareError,
     "cannot replace TIDING.TXT: Input/output error; TIDING.TXT is unchanged"},
    {"ClosingTheNewFile", kTemporary, 1, FileOperation::kClose, Fault::kWriteFault,
     "cannot replace TIDING.TXT: Write fault; TIDING.TXT is unchanged"},
    {"LookingUpTheOriginalOnceHeld", kNews, 2, FileOperation::kLookUp, Fault::kNoSuchFile,
     "cannot replace TIDING.TXT: No such file; TIDING.TXT is unchanged"},
    {"LookingUpTheOriginalJustBeforeTheReplacement", kNews, 3, FileOperation::kLookUp,
     Fault::kDriveNotReady, "cannot replace TIDING.TXT: Drive not ready; TIDING.TXT is unchanged"},
    {"PuttingItInPlace", kNews, 1, FileOperation::kReplace, Fault::kLockedOrShared,
     "cannot replace TIDING.TXT: In use by another program; TIDING.TXT is unchanged"},
};

class ReplaceFileStep : public ::testing::TestWithParam<StepFailure> {};

TEST_P(ReplaceFileStep, FailsLeavingTheOriginalAndNoNewFile) {
  const StepFailure& step = GetParam();
  // Both kinds run for each row, since the result must be the same whether or not a backup was
  // asked for.
  for (bool keep_backup : {true, false}) {
    // Fresh hosts for each pass, so the counts of operations start again and the files are as in
    // kBefore.
    testing::MemoryHost memory;
    memory.Files = kBefore;
    FaultInjectingHost host(memory);
    host.FailOn(step.File, step.Operation, step.Nth, step.Reason);
    std::optional<Failure> failure = FailureOf(
        [&] { ReplaceFileContents(host, kNews, {.KeepBackup = keep_backup}, WriteNews); });
    ASSERT_TRUE(failure.has_value());
    // The failure names the operation as well as the reason, so a fault caught at the wrong step,
    // or reported as another, is told apart.
    EXPECT_EQ(failure->HostCause(), (OperationFault{step.Operation, step.Reason}));
    // The whole map is compared: the original and the older backup are byte for byte the same, and
    // the new file is gone even when it had been partly written.
    EXPECT_EQ(memory.Files, kBefore) << "with a backup: " << keep_backup;
    EXPECT_EQ(ReplaceFailureText(kNews, *failure), step.Message);
  }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores alone.
INSTANTIATE_TEST_SUITE_P(ReplaceFile, ReplaceFileStep, ::testing::ValuesIn(kStepFailures),
                         [](const auto& info) { return std::string(info.param.Name); });

const std::string kNewPage = "page.html";

TEST(ReplaceFile, AMissingFileIsMadeInTheSameWayWhenAsked) {
  testing::MemoryHost host;
  host.Files = kBefore;
  // No look-up failure here: a missing original is accepted because CreateMissing is set, and the
  // page then goes through a new file like any replacement.
  ReplaceFileContents(host, kNewPage, {.KeepBackup = false, .CreateMissing = true}, WriteNews);
  MemoryFiles after = kBefore;
  after[kNewPage] = kNewNews;
  EXPECT_EQ(host.Files, after);

  // The same missing name with the default options fails at the look-up, before anything is made.
  testing::MemoryHost not_asked;
  not_asked.Files = kBefore;
  std::optional<Failure> failure =
      FailureOf([&] { ReplaceFileContents(not_asked, kNewPage, {}, WriteNews); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->HostCause(), (OperationFault{FileOperation::kLookUp, Fault::kNoSuchFile}));
  EXPECT_EQ(not_asked.Files, kBefore);
}

TEST(ReplaceFile, AMissingFileThatCannotBeMadeLeavesNoFile) {
  const std::string temporary = FaultInjectingHost::TemporaryOf(kNewPage);
  // The steps that follow the look-up, for a page that does not exist yet. The second write fails
  // with one piece already in the new file. The last row is counted under the page's own name, as
  // for an existing file.
  const std::tuple<std::string, FileOperation, int, Fault> steps[] = {
      {temporary, FileOperation::kCreateTemporary, 1, Fault::kAccessRefused},
      {temporary, FileOperation::kWrite, 2, Fault::kDiskTookLess},
      {temporary, FileOperation::kFlush, 1, Fault::kHardwareError},
      {temporary, FileOperation::kClose, 1, Fault::kWriteFault},
      {kNewPage, FileOperation::kReplace, 1, Fault::kLockedOrShared},
  };
  for (const auto& [file, operation, nth, reason] : steps) {
    testing::MemoryHost memory;
    memory.Files = kBefore;
    FaultInjectingHost host(memory);
    host.FailOn(file, operation, nth, reason);
    std::optional<Failure> failure = FailureOf([&] {
      ReplaceFileContents(host, kNewPage, {.KeepBackup = false, .CreateMissing = true}, WriteNews);
    });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->HostCause(), (OperationFault{operation, reason}));
    // Neither the page nor its new file is left, so a failed attempt cannot pass for an empty or
    // half-written page.
    EXPECT_EQ(memory.Files, kBefore);
  }
}

TEST(ReplaceFile, AFileMadeWhileTheMissingOneIsWrittenIsLeftAlone) {
  testing::MemoryHost host;
  host.Files = kBefore;
  std::optional<Failure> failure = FailureOf([&] {
    ReplaceFileContents(host, kNewPage, {.KeepBackup = false, .CreateMissing = true},
                        [&](platform::File& file) {
                          WriteNews(file);
                          // The other program's page appears after the new contents are written
                          // but before they are put in place, the last point the writer can reach.
                          host.Files[kNewPage] = "another program's";
                        });
  });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->HostCause(),
            (OperationFault{FileOperation::kReplace, Fault::kChangedWhileRead}));
  MemoryFiles after = kBefore;
  // The other program's contents stay, and no backup of them is made.
  after[kNewPage] = "another program's";
  EXPECT_EQ(host.Files, after);
}

TEST(ReplaceFile, AWriteTheDiskTookOnlyInPartFails) {
  testing::MemoryHost memory;
  memory.Files = kBefore;
  FaultInjectingHost host(memory);
  // The second piece, "The new news\r\n", is 14 bytes long, so 5 of them taken is a write in part.
  // It must count as a failure and not leave a file with a gap in its text.
  host.ShortWrite(kTemporary, 2, 5);
  std::optional<Failure> failure =
      FailureOf([&] { ReplaceFileContents(host, kNews, {}, WriteNews); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->HostCause(), (OperationFault{FileOperation::kWrite, Fault::kDiskTookLess}));
  EXPECT_EQ(memory.Files, kBefore);
}

TEST(ReplaceFile, AFailureOfTheWriterPassesAsItIs) {
  // The writer reads the original as it writes, and the read fails.
  testing::MemoryHost memory;
  memory.Files = kBefore;
  FaultInjectingHost host(memory);
  // Set on the original's name, so it strikes the read made inside the writer and not an operation
  // on the new file.
  host.FailOn(kNews, FileOperation::kRead, 1, Fault::kHardwareError);
  std::optional<Failure> failure = FailureOf([&] {
    ReplaceFileContents(host, kNews, {}, [&](platform::File& file) {
      file.Write("01-02\r\n", Address::kNone);
      std::array<char, 512> block{};
      // The opened file is a temporary, destroyed at the end of the statement or when the read
      // throws, so it is closed before the replacement handles the failure.
      host.OpenForReading(kNews, Address::kNone)->Read(block, Address::kNone);
    });
  });
  ASSERT_TRUE(failure.has_value());
  // The operation stays kRead. If failures inside the writer were all reported as failed writes,
  // the message would blame the wrong file.
  EXPECT_EQ(failure->HostCause(), (OperationFault{FileOperation::kRead, Fault::kHardwareError}));
  EXPECT_EQ(memory.Files, kBefore);
}

TEST(ReplaceFile, MemoryThatRunsOutWhileWritingIsAFailureOfTheWrite) {
  testing::MemoryHost host;
  host.Files = kBefore;
  std::optional<Failure> failure = FailureOf([&] {
    ReplaceFileContents(host, kNews, {}, [](platform::File& file) {
      file.Write("01-02\r\n", Address::kNone);
      // This is not a Failure, so ReplaceFileContents has to turn it into one: kWrite with
      // kNoMemory. One piece is already written, so there is a new file to remove as well.
      throw std::bad_alloc();
    });
  });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->HostCause(), (OperationFault{FileOperation::kWrite, Fault::kNoMemory}));
  EXPECT_EQ(ReplaceFailureText(kNews, *failure),
            "cannot replace TIDING.TXT: Out of memory; TIDING.TXT is unchanged");
  EXPECT_EQ(host.Files, kBefore);
}

TEST(ReplaceFile, AFailedRemovalOfTheNewFileReportsTheFailureBeforeIt) {
  testing::MemoryHost memory;
  memory.Files = kBefore;
  FaultInjectingHost host(memory);
  // The write fails first, and then the removal that cleans up after it fails too. The caller must
  // hear of the write, since that is why the file was not replaced.
  host.FailOn(kTemporary, FileOperation::kWrite, 1, Fault::kDiskTookLess);
  host.FailOn(kTemporary, FileOperation::kRemove, 1, Fault::kHardwareError);
  std::optional<Failure> failure =
      FailureOf([&] { ReplaceFileContents(host, kNews, {}, WriteNews); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->HostCause(), (OperationFault{FileOperation::kWrite, Fault::kDiskTookLess}));
  // The removal was tried once and not repeated after it failed.
  EXPECT_EQ(host.Count(kTemporary, FileOperation::kRemove), 1);
  // Only the original is compared here, not the whole map, because the new file may remain when
  // its removal fails.
  EXPECT_EQ(memory.Files.at(kNews), kBefore.at(kNews));
}

TEST(ReplaceFile, AChangeWhileTheNewFileIsWrittenIsNoticed) {
  testing::MemoryHost host;
  host.Files = kBefore;
  std::optional<Failure> failure = FailureOf([&] {
    ReplaceFileContents(host, kNews, {}, [&](platform::File& file) {
      WriteNews(file);
      // The change comes after the three writes, so it is up to the check before putting the new
      // file in place to find it.
      host.Files[kNews] += "01-03\r\nAdded by the sysop meanwhile\r\n/***/\r\n";
    });
  });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->HostCause(),
            (OperationFault{FileOperation::kReplace, Fault::kChangedWhileRead}));
  // The message ends differently from the other failures: the file did change, though not through
  // this replacement, so it says "left as it is now" and not "is unchanged".
  EXPECT_EQ(
      ReplaceFailureText(kNews, *failure),
      "cannot replace TIDING.TXT: Changed while it was read; TIDING.TXT is left as it is now");
  MemoryFiles after = kBefore;
  after[kNews] += "01-03\r\nAdded by the sysop meanwhile\r\n/***/\r\n";
  EXPECT_EQ(host.Files, after) << "the sysop's change kept, no backup made, no new file left";
}

TEST(ReplaceFile, AChangeSinceTheFileWasOpenedForReadingIsNoticed) {
  testing::MemoryHost host;
  host.Files = kBefore;
  // The opened file is gone at the end of this statement; the stamp outlives it and stands for the
  // news as it was read.
  platform::FileStamp read_as = host.OpenForReading(kNews, Address::kNone)->Stamp(Address::kNone);
  // "01-02" becomes "11-02", still 28 bytes in all, so a comparison of sizes would miss it.
  host.Files[kNews].replace(0, 2, "11");  // the same size
  bool written = false;
  std::optional<Failure> failure = FailureOf([&] {
    ReplaceFileContents(host, kNews, {.ReadAs = read_as},
                        [&](platform::File& /*file*/) { written = true; });
  });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->HostCause().Reason, Fault::kChangedWhileRead);
  // The stamp is compared before the writer is called. A caller whose reading is out of date loses
  // no work and no new file is begun.
  EXPECT_FALSE(written) << "noticed before the new file is made";
  // Still three files, so there is neither a backup nor a new file.
  EXPECT_EQ(host.Files.size(), kBefore.size());
}

TEST(ReplaceFile, AFileUnchangedSinceItWasOpenedIsReplaced) {
  testing::MemoryHost host;
  host.Files = kBefore;
  // The counterpart of the test above: a stamp that still matches must not stand in the way.
  platform::FileStamp read_as = host.OpenForReading(kNews, Address::kNone)->Stamp(Address::kNone);
  ReplaceFileContents(host, kNews, {.ReadAs = read_as}, WriteNews);
  EXPECT_EQ(host.Files.at(kNews), kNewNews);
}

TEST(ReplaceFile, TheBackupsName) {
  // The part from the last dot of the file's own name gives way to .BAK, so news.2027.txt keeps
  // its 2027. A dot in a directory does not count, with either slash: board.d/NEWS must not become
  // board.BAK. A leading dot starts the name and is no extension. A name that already ends in
  // .BAK, in capitals or small letters, gets another one, so that the backup cannot be the
  // original itself.
  static const std::pair<std::string, std::string> kNames[] = {
      {"TIDING.TXT", "TIDING.BAK"},
      {"NEWS", "NEWS.BAK"},
      {"board.d/NEWS", "board.d/NEWS.BAK"},
      {"C:\\BBS.D\\NEWS", "C:\\BBS.D\\NEWS.BAK"},
      {".news", ".news.BAK"},
      {"/srv/bbs/news.2027.txt", "/srv/bbs/news.2027.BAK"},
      {"OLD.BAK", "OLD.BAK.BAK"},
      {"old.bak", "old.bak.BAK"},
  };
  for (const auto& [name, backup] : kNames) EXPECT_EQ(platform::BackupNameOf(name), backup);
}

TEST(ReplaceFile, TheMessageShowsTheNameAsMessagesDo) {
  // Built by hand, without a host, since the text is made from the name and the failure alone.
  Failure failure(HostFault(FileOperation::kWrite, Fault::kDiskTookLess), Address::kNone);
  // Quoted as the host's shell reads it back.
  const std::string shown(platform::ForHost(R"('MY NEWS'$'\x1B''.TXT')", R"("MY NEWS\x1B.TXT")"));
  // The name has a space and an escape character, which must not reach the terminal raw. It occurs
  // twice in the message and is quoted the same way both times.
  EXPECT_EQ(ReplaceFailureText("MY NEWS\x1b.TXT", failure),
            "cannot replace " + shown + ": No space left on device; " + shown + " is unchanged");
}

}  // namespace
}  // namespace tiding
