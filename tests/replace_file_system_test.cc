// Replacing a file with this machine's own host in a scratch directory: the real system calls of
// each step, on both hosts. What is left in the directory afterwards is all that should be.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "companions/replace_file.h"
#include "support/failure_of.h"
#include "support/memory_files.h"
#include "support/scratch_directory.h"

namespace tiding {
namespace {

using platform::Fault;
using platform::FileOperation;
using platform::ReplaceFileContents;
using testing::FailureOf;

// The old and the new news are both 28 bytes long, so a check of size alone could not tell one
// from the other. The contents have to be compared.
const std::string kOldNews = "01-02\r\nThe old news\r\n/***/\r\n";
const std::string kNewNews = "01-02\r\nThe new news\r\n/***/\r\n";

// Writes in three pieces, so the new file is incomplete between calls, as it is with a writer that
// works line by line.
void WriteNews(platform::File& file) {
  file.Write("01-02\r\n", Address::kNone);
  file.Write("The new news\r\n", Address::kNone);
  file.Write("/***/\r\n", Address::kNone);
}

platform::Host& SystemHost() { return platform::SystemHost(0, nullptr); }

// The order of a directory_iterator is unspecified, so the names are sorted. The order is by
// character code: capitals come before small letters, which puts "page.html" after "TIDING.TXT".
std::vector<std::string> Listing(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The listing expected after a replacement and after a refusal alike, since the fixture starts
// with both files. A third name would be a new file left behind.
const std::vector<std::string> kBothFiles = {"TIDING.BAK", "TIDING.TXT"};

// Gives each test its own scratch directory with the news and an older backup already in it, so a
// test can tell a backup that was replaced from one left alone.
class SystemReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_.Write("TIDING.TXT", kOldNews);
    directory_.Write("TIDING.BAK", "an older backup");
  }

  std::string News() const { return (directory_ / "TIDING.TXT").string(); }

  testing::ScratchDirectory directory_;
};

TEST_F(SystemReplace, PutsTheNewContentsInPlaceAndTheOriginalInTheOlderBackupsPlace) {
  // Empty options keep a backup, and the one already there gives way to the original without a
  // failure.
  ReplaceFileContents(SystemHost(), News(), {}, WriteNews);
  EXPECT_EQ(directory_.Read("TIDING.TXT"), kNewNews);
  EXPECT_EQ(directory_.Read("TIDING.BAK"), kOldNews);
  EXPECT_EQ(Listing(directory_.Path()), kBothFiles);
}

TEST_F(SystemReplace, WithoutABackupLeavesTheOlderOneAlone) {
  ReplaceFileContents(SystemHost(), News(), {.KeepBackup = false}, WriteNews);
  EXPECT_EQ(directory_.Read("TIDING.TXT"), kNewNews);
  EXPECT_EQ(directory_.Read("TIDING.BAK"), "an older backup");
  EXPECT_EQ(Listing(directory_.Path()), kBothFiles);
}

TEST_F(SystemReplace, MakesABackupWhereThereWasNone) {
  // With no older backup there is nothing to displace, which is a separate case for the step that
  // gives the original its new name.
  std::filesystem::remove(directory_ / "TIDING.BAK");
  ReplaceFileContents(SystemHost(), News(), {}, WriteNews);
  EXPECT_EQ(directory_.Read("TIDING.BAK"), kOldNews);
}

TEST_F(SystemReplace, TheNewFileIsWrittenBesideTheOriginal) {
  std::vector<std::string> while_written;
  ReplaceFileContents(SystemHost(), News(), {}, [&](platform::File& file) {
    WriteNews(file);
    // Listed from inside the writer, when the new file has its contents but is not yet in place.
    while_written = Listing(directory_.Path());
  });
  // The three are the news, its older backup and the new file, whose name is left open here. Being
  // in the same directory keeps it on the same file system, which a rename needs.
  ASSERT_EQ(while_written.size(), 3U) << "the new file, in the same directory";
  EXPECT_EQ(Listing(directory_.Path()), kBothFiles);
}

TEST_F(SystemReplace, AFileUnchangedSinceItWasOpenedForReadingIsReplaced) {
  std::unique_ptr<platform::File> news = SystemHost().OpenForReading(News(), Address::kNone);
  // The stamp is taken from the open file and kept after closing. Passed as ReadAs below, it ties
  // the replacement to the file as the caller read it.
  platform::FileStamp read_as = news->Stamp(Address::kNone);
  news->Close(Address::kNone);
  ReplaceFileContents(SystemHost(), News(), {.ReadAs = read_as}, WriteNews);
  EXPECT_EQ(directory_.Read("TIDING.TXT"), kNewNews);
}

TEST_F(SystemReplace, AnAdditionWhileTheNewFileIsWrittenIsNoticed) {
  std::optional<Failure> failure = FailureOf([&] {
    ReplaceFileContents(SystemHost(), News(), {}, [&](platform::File& file) {
      WriteNews(file);
      // Binary mode keeps the \r\n as written on Windows too. The stream closes at the end of the
      // statement, so the addition is on disk before the writer returns.
      std::ofstream(News(), std::ios::binary | std::ios::app) << "01-03\r\nMeanwhile\r\n/***/\r\n";
    });
  });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->HostCause(),
            (OperationFault{FileOperation::kReplace, Fault::kChangedWhileRead}));
  // The addition is kept in the original, and the older backup beside it was not displaced by an
  // attempt that failed.
  EXPECT_EQ(directory_.Read("TIDING.TXT"), kOldNews + "01-03\r\nMeanwhile\r\n/***/\r\n");
  EXPECT_EQ(directory_.Read("TIDING.BAK"), "an older backup");
  EXPECT_EQ(Listing(directory_.Path()), kBothFiles);
}

TEST_F(SystemReplace, AnotherFileInTheOriginalsPlaceIsNoticedByItsIdentity) {
  // An editor that saves by writing a new file and renaming it over the old one, with the same
  // bytes and the same time: only the file's identity tells. The time is a whole second, which
  // every host's file system keeps.
  auto time = std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time(News()));
  // Set before the stamp is taken, so that the stamp and the editor's file below carry the same
  // time.
  std::filesystem::last_write_time(News(), time);
  std::unique_ptr<platform::File> news = SystemHost().OpenForReading(News(), Address::kNone);
  platform::FileStamp read_as = news->Stamp(Address::kNone);
  news->Close(Address::kNone);
  directory_.Write("saved by an editor", kOldNews);
  std::filesystem::last_write_time(directory_ / "saved by an editor", time);
  // The rename puts a different file under the news's name and takes "saved by an editor" out of
  // the directory, so the final listing is again the usual two.
  std::filesystem::rename(directory_ / "saved by an editor", News());
  platform::LookedUp now = SystemHost().TryLookUp(News());
  // These two checks make sure of the setup: with size and time equal, the refusal that follows
  // can rest on the file's identity alone. They are fatal because a difference here would make the
  // rest prove nothing.
  ASSERT_EQ(now.Stamp.Size, read_as.Size);
  ASSERT_EQ(now.Stamp.Modified, read_as.Modified) << "the time is the same too";

  std::optional<Failure> failure =
      FailureOf([&] { ReplaceFileContents(SystemHost(), News(), {.ReadAs = read_as}, WriteNews); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->HostCause().Reason, Fault::kChangedWhileRead);
  EXPECT_EQ(directory_.Read("TIDING.TXT"), kOldNews);
  EXPECT_EQ(Listing(directory_.Path()), kBothFiles);
}

TEST_F(SystemReplace, AFailureOfTheWriterRemovesTheNewFile) {
  std::optional<Failure> failure = FailureOf([&] {
    ReplaceFileContents(SystemHost(), News(), {}, [](platform::File& file) {
      // One piece is written first, so the failure leaves a partly written file that has to be
      // removed.
      file.Write("01-02\r\n", Address::kNone);
      Fail({.What = Cause::kOutOfStringSpace}, Address::kNone);
    });
  });
  ASSERT_TRUE(failure.has_value());
  // The cause was raised by the writer and not by a host call, so the check is on the error code
  // and not on a host operation and reason.
  EXPECT_EQ(failure->Code(), ErrorCode::kOutOfStringSpace);
  EXPECT_EQ(directory_.Read("TIDING.TXT"), kOldNews);
  EXPECT_EQ(Listing(directory_.Path()), kBothFiles);
}

TEST_F(SystemReplace, AMissingFileIsMadeWhenAskedAndNothingElseIsLeft) {
  std::string page = (directory_ / "page.html").string();
  // With no original there is nothing to back up, and the listing below shows no page.BAK.
  ReplaceFileContents(SystemHost(), page, {.KeepBackup = false, .CreateMissing = true}, WriteNews);
  EXPECT_EQ(directory_.Read("page.html"), kNewNews);
  EXPECT_EQ(Listing(directory_.Path()),
            (std::vector<std::string>{"TIDING.BAK", "TIDING.TXT", "page.html"}));

  // The second case has a directory to itself, so its listing can show that one file is left, the
  // other program's.
  std::filesystem::create_directory(directory_ / "full");
  std::string other = (directory_ / "full/page.html").string();
  std::optional<Failure> failure = FailureOf([&] {
    ReplaceFileContents(SystemHost(), other, {.KeepBackup = false, .CreateMissing = true},
                        [&](platform::File& file) {
                          WriteNews(file);
                          // The page was missing when the replacement began and exists by the time
                          // it is put in place. That counts as a change like any other: the
                          // newcomer's contents stay and the new file is removed.
                          directory_.Write("full/page.html", "another program's");
                        });
  });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->HostCause(),
            (OperationFault{FileOperation::kReplace, Fault::kChangedWhileRead}));
  EXPECT_EQ(directory_.Read("full/page.html"), "another program's");
  EXPECT_EQ(Listing(directory_ / "full"), (std::vector<std::string>{"page.html"}));
}

TEST_F(SystemReplace, NoFileAndADirectoryAreNotReplaced) {
  std::filesystem::create_directory(directory_ / "NEWS.D");
  // A missing name and a directory both fail at the look-up, each with its own reason, so neither
  // gets as far as making a new file. CreateMissing is not set, which is why the missing one
  // fails.
  static const std::pair<std::string, Fault> kNames[] = {{"NOTHERE.TXT", Fault::kNoSuchFile},
                                                         {"NEWS.D", Fault::kAccessRefused}};
  for (const auto& [name, reason] : kNames) {
    std::string path = (directory_ / name).string();
    std::optional<Failure> failure =
        FailureOf([&] { ReplaceFileContents(SystemHost(), path, {}, WriteNews); });
    ASSERT_TRUE(failure.has_value()) << name;
    EXPECT_EQ(failure->HostCause(), (OperationFault{FileOperation::kLookUp, reason}));
  }
  EXPECT_EQ(Listing(directory_.Path()),
            (std::vector<std::string>{"NEWS.D", "TIDING.BAK", "TIDING.TXT"}));
  // Nothing was written inside the directory either, as could happen if its path were taken as the
  // place for the new file.
  EXPECT_TRUE(std::filesystem::is_empty(directory_ / "NEWS.D"));
}

TEST_F(SystemReplace, AFileHeldByAnotherRunIsLeftAlone) {
  // The hold lasts as long as this object, so it must stay alive until the reset below.
  std::unique_ptr<platform::File> held = platform::HoldForReplacing(SystemHost(), News(), {});
  ASSERT_NE(held, nullptr);
  // The refusal is an exception of its own type, caught directly to read its reason. ADD_FAILURE
  // marks the test failed when nothing is thrown, and the checks after it still run.
  try {
    ReplaceFileContents(SystemHost(), News(), {}, WriteNews);
    ADD_FAILURE() << "replaced while another held it";
  } catch (const platform::ReplaceRefused& refused) {
    EXPECT_EQ(refused.Refusal().Reason, platform::Refusal::kInUse);
  }
  EXPECT_EQ(directory_.Read("TIDING.TXT"), kOldNews);
  EXPECT_EQ(directory_.Read("TIDING.BAK"), "an older backup");
  // Checked while the file is still held: neither the hold nor the refused attempt adds an entry
  // to the directory.
  EXPECT_EQ(Listing(directory_.Path()), kBothFiles);
  // The holder itself replaces it, and others may read it meanwhile.
  EXPECT_EQ(testing::ReadWholeFile(SystemHost(), News()), kOldNews);
  // Held says that the caller already has the file. Without it this call would be refused like the
  // one above, since "held" is still alive.
  ReplaceFileContents(SystemHost(), News(), {.Held = true}, WriteNews);
  // Released before the last checks, so they see the directory as it is once both the replacement
  // and the hold are over.
  held.reset();
  EXPECT_EQ(directory_.Read("TIDING.TXT"), kNewNews);
  EXPECT_EQ(directory_.Read("TIDING.BAK"), kOldNews);
  EXPECT_EQ(Listing(directory_.Path()), kBothFiles);
}

}  // namespace
}  // namespace tiding
