// What the POSIX host's replacement of a file keeps: a link stays a link and the file it points
// to is mended, the original's mode whatever the umask, and the backup is the original itself;
// a missing file gets the mode of a new one, and a link to no file stays as it is.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "companions/replace_file.h"
#include "platform/host_wrapper.h"
#include "support/failure_of.h"
#include "support/scratch_directory.h"

namespace tiding {
namespace {

using platform::ReplaceFileContents;

platform::Host& SystemHost() { return platform::SystemHost(0, nullptr); }

// The 28 bytes go out in one call and are longer than the 12 of "the old news", so contents left
// over from the original or cut short fail the comparisons below.
void WriteNews(platform::File& file) {
  file.Write("01-02\r\nThe new news\r\n/***/\r\n", Address::kNone);
}

// Uses lstat, so for a link it describes the link and not the file behind it. A failed call is
// recorded and the test goes on with the zeroed structure, whose mode, inode and link count are
// all 0.
struct stat StatusOf(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

TEST(PosixReplace, ALinkStaysALinkAndTheFileItPointsToIsMended) {
  testing::ScratchDirectory directory;
  std::filesystem::create_directory(directory / "board");
  std::filesystem::create_directory(directory / "store");
  directory.Write("store/news.txt", "the old news");
  // A relative target is resolved from the link's own directory, so it names store/news.txt. The
  // file and the link differ in name as well as place, which lets the checks below tell whose name
  // the backup takes.
  std::filesystem::create_symlink("../store/news.txt", directory / "board/TIDING.TXT");

  ReplaceFileContents(SystemHost(), (directory / "board/TIDING.TXT").string(), {}, WriteNews);
  ASSERT_TRUE(std::filesystem::is_symlink(directory / "board/TIDING.TXT"));
  // read_symlink returns the stored text, so a link made anew with an absolute target would fail
  // here even though it led to the same file.
  EXPECT_EQ(std::filesystem::read_symlink(directory / "board/TIDING.TXT"), "../store/news.txt");
  EXPECT_EQ(directory.Read("store/news.txt"), "01-02\r\nThe new news\r\n/***/\r\n");
  // The backup's name comes from the link's target: news.txt gives news.BAK in store, not
  // TIDING.BAK in board.
  EXPECT_EQ(directory.Read("store/news.BAK"), "the old news") << "the backup beside the file";
  // The board directory holds the link alone, so neither a backup nor a new file was left beside
  // it. The store directory holds the file and its backup.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory / "board"), {}), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory / "store"), {}), 2);
}

TEST(PosixReplace, TheNewFileHasTheOriginalsModeWhateverTheUmask) {
  // Each mode has group or other bits that the umask 0077 below would strip: 0640 would come out
  // as 0600 and 0444 as 0400. They survive if the mode is set apart from the file's creation. 0444
  // also shows that an original its owner may not write is still replaced.
  for (mode_t mode : {0640, 0664, 0604, 0444, 0755}) {
    testing::ScratchDirectory directory;
    directory.Write("TIDING.TXT", "the old news");
    ASSERT_EQ(::chmod((directory / "TIDING.TXT").c_str(), mode), 0);
    // The umask belongs to the whole process, so the value before is kept and put back ahead of
    // the check.
    mode_t umask_before = ::umask(0077);
    ReplaceFileContents(SystemHost(), (directory / "TIDING.TXT").string(), {.KeepBackup = false},
                        WriteNews);
    ::umask(umask_before);
    // The mask 07777 drops the file type bits from st_mode and keeps the permission bits with
    // set-user-ID, set-group-ID and sticky.
    EXPECT_EQ(StatusOf(directory / "TIDING.TXT").st_mode & 07777, mode) << std::oct << mode;
  }
}

TEST(PosixReplace, AMissingFileGetsTheModeTheUmaskGivesANewFile) {
  // With no original to copy a mode from, the result is 0666 less the umask: 022 gives 0644, 077
  // gives 0600 and 002 gives 0664.
  for (mode_t mask : {022, 077, 002}) {
    testing::ScratchDirectory directory;
    mode_t umask_before = ::umask(mask);
    ReplaceFileContents(SystemHost(), (directory / "page.html").string(),
                        {.KeepBackup = false, .CreateMissing = true}, WriteNews);
    ::umask(umask_before);
    EXPECT_EQ(StatusOf(directory / "page.html").st_mode & 07777, 0666 & ~mask) << std::oct << mask;
  }
}

TEST(PosixReplace, ALinkToNoFileIsNotFollowedNorReplaced) {
  testing::ScratchDirectory directory;
  // The directory "nowhere" does not exist either, so following the link could not make the page,
  // and replacing the link would turn it into a plain file.
  std::filesystem::create_symlink("nowhere/page.html", directory / "page.html");
  std::optional<Failure> failure = testing::FailureOf([&] {
    ReplaceFileContents(SystemHost(), (directory / "page.html").string(),
                        {.KeepBackup = false, .CreateMissing = true}, WriteNews);
  });
  ASSERT_TRUE(failure.has_value());
  // Even with CreateMissing the name counts as taken: the link is an entry in the directory, and
  // the failure is the one given for a file that changed.
  EXPECT_EQ(failure->HostCause().Reason, platform::Fault::kChangedWhileRead);
  EXPECT_TRUE(std::filesystem::is_symlink(directory / "page.html"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.Path()), {}), 1);
}

TEST(PosixReplace, TheBackupIsTheOriginalItself) {
  testing::ScratchDirectory directory;
  directory.Write("TIDING.TXT", "the old news");
  struct stat before = StatusOf(directory / "TIDING.TXT");
  ReplaceFileContents(SystemHost(), (directory / "TIDING.TXT").string(), {}, WriteNews);
  struct stat backup = StatusOf(directory / "TIDING.BAK");
  // An equal inode means the original was renamed or linked to the backup's name. A copy would
  // have an inode of its own.
  EXPECT_EQ(backup.st_ino, before.st_ino) << "the original's file, under the backup's name";
  // A count of 1 shows that no second hard link to the original is left behind under a temporary
  // name.
  EXPECT_EQ(backup.st_nlink, 1U) << "and under no other name";
  EXPECT_EQ(backup.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  // The new contents are in a file of their own, not written over the original's bytes, which now
  // belong to the backup.
  EXPECT_NE(StatusOf(directory / "TIDING.TXT").st_ino, before.st_ino);
}

// A host that writes to the original at one step of its replacement, as an editor saving it
// then would.
class ChangingHost final : public platform::HostWrapper {
 public:
  // Two of the steps are host calls overridden below. kWriting has no override, because the writer
  // passed to ReplaceFileContents calls ChangeAt itself.
  enum class Step { kCreatingTheNewFile, kWriting, kPuttingInPlace };
  ChangingHost(std::filesystem::path news, Step step)
      : HostWrapper(SystemHost()), news_(std::move(news)), step_(step) {}

  platform::Temporary TryCreateTemporaryBeside(std::string_view beside,
                                               const platform::FileStamp& like) override {
    // The edit comes before the real call, while the stamp in "like" was taken earlier, so that
    // stamp is already out of date when the new file is made.
    ChangeAt(Step::kCreatingTheNewFile);
    return Target().TryCreateTemporaryBeside(beside, like);
  }
  platform::Fault TryReplace(std::string_view replacement, std::string_view original,
                             std::string_view backup,
                             const platform::FileStamp& expected) override {
    // This is the latest moment an edit can come from outside the real call. The expected stamp is
    // older than the edit, so the replacement has to be refused by comparing against it.
    ChangeAt(Step::kPuttingInPlace);
    return Target().TryReplace(replacement, original, backup, expected);
  }
  // Does nothing unless the step is the chosen one. The stream is a temporary that closes at the
  // end of its statement, so the 9 bytes are in the file before the step goes on: the 14 of the
  // original become 23.
  void ChangeAt(Step step) {
    if (step != step_) return;
    std::ofstream(news_, std::ios::app) << "an edit\r\n";
  }

 private:
  std::filesystem::path news_;
  Step step_;
};

TEST(PosixReplace, AChangeAtAnyStepLeavesTheFileAsItIsNow) {
  for (auto step : {ChangingHost::Step::kCreatingTheNewFile, ChangingHost::Step::kWriting,
                    ChangingHost::Step::kPuttingInPlace}) {
    testing::ScratchDirectory directory;
    directory.Write("TIDING.TXT", "the old news\r\n");
    // An older backup is there from the start, so a backup made too early, before the change was
    // noticed, would show as different contents.
    directory.Write("TIDING.BAK", "an older backup");
    ChangingHost host(directory / "TIDING.TXT", step);
    std::optional<Failure> failure = testing::FailureOf([&] {
      ReplaceFileContents(host, (directory / "TIDING.TXT").string(), {}, [&](platform::File& file) {
        WriteNews(file);
        // The edit follows the last write of the new contents but still falls inside the writer,
        // before the new file is put in place.
        host.ChangeAt(ChangingHost::Step::kWriting);
      });
    });
    int at = static_cast<int>(step);
    ASSERT_TRUE(failure.has_value()) << "step " << at;
    EXPECT_EQ(failure->HostCause().Reason, platform::Fault::kChangedWhileRead) << "step " << at;
    // The edit itself must survive: the file ends with the appended line, neither replaced nor put
    // back to what it held at the start.
    EXPECT_EQ(directory.Read("TIDING.TXT"), "the old news\r\nan edit\r\n") << "step " << at;
    EXPECT_EQ(directory.Read("TIDING.BAK"), "an older backup") << "step " << at;
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory.Path())) {
      (void)entry;
      ++entries;
    }
    // The two entries are the file and its older backup, so the new file was removed whichever
    // step met the change.
    EXPECT_EQ(entries, 2U) << "step " << at << ": nothing else left";
  }
}

}  // namespace
}  // namespace tiding
