// The Windows host's replacement of a file under wine, in replace_contents.exe, where the faults
// come from outside the process: another program that holds the file open, a full disk. Each
// leaves the original byte for byte and no new file. Skipped where the Windows build or wine is
// missing.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/eventually.h"
#include "support/news_generator.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tiding {
namespace {

using testing::ProgramResult;
using testing::RunCommandIn;
using testing::ScratchDirectory;
using testing::TabbedNews;

// Each test runs Windows programs through wine in a scratch directory and judges them by exit
// code, redirected text, file contents and a sorted listing of names. The fixture lays out the old
// news, an older backup and the new contents afresh before each test body. Programs that run side
// by side are kept in step by files: a test waits until a name appears in the directory before it
// goes on. The listings matter as much as the contents, since a leftover temporary file shows only
// there.
const std::string kOldNews = "07-03-2027\r\nThe old news\r\nSome text\r\n/***/\r\n";
const std::string kNewNews = "07-03-2027\r\nThe new news\r\nSome text\r\n/***/\r\n";

// Directory iteration has no set order, so the names are sorted to compare with a fixed list. The
// sort is by character code, which puts capitals first: TIDING.TXT comes before page.html.
// Subfolders are not entered.
std::vector<std::string> Listing(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class WindowsReplaceUnderWine : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests need no check of their
    // own.
    if (!testing::WindowsTiding().Missing.empty()) GTEST_SKIP() << testing::WindowsTiding().Missing;
    if (!std::filesystem::exists(TIDING_WINDOWS_REPLACE_CONTENTS)) {
      GTEST_SKIP() << TIDING_WINDOWS_REPLACE_CONTENTS << " is not built";
    }
    directory_.Write("TIDING.TXT", kOldNews);
    directory_.Write("TIDING.BAK", "an older backup");
    directory_.Write("NEW", kNewNews);
  }

  ProgramResult Replace(bool keep_backup) {
    std::vector<std::string> command = {TIDING_WINE_RUN, TIDING_WINDOWS_REPLACE_CONTENTS};
    if (!keep_backup) command.emplace_back("--no-backup");
    // Both names are relative to the scratch directory the command runs in, which is why the
    // expected messages say plain TIDING.TXT.
    command.insert(command.end(), {"TIDING.TXT", "NEW"});
    return RunCommandIn(directory_.Path(), command);
  }

  ScratchDirectory directory_;
};

TEST_F(WindowsReplaceUnderWine, AFileHeldOpenByAnotherProgramIsLeftAlone) {
  // Both passes use the same directory, so the second relies on the first having left all three
  // files as they were.
  for (bool keep_backup : {true, false}) {
    // As a board that shows the news holds it: others may read it, not write or delete it.
    testing::RunningProgram holder(directory_.Path(), {TIDING_WINE_RUN, TIDING_WINDOWS_HOLD_FILE,
                                                       "TIDING.TXT", "held", "release"});
    // The holder creates "held" only after it has opened TIDING.TXT, so the replacement cannot run
    // before the file is in use.
    ASSERT_TRUE(testing::Eventually([&] { return directory_.Holds("held"); }));
    ProgramResult result = Replace(keep_backup);
    // This must come before Finish: without it the holder keeps the file for 600 waits of 100 ms,
    // a full minute.
    directory_.Write("release", "");
    EXPECT_EQ(holder.Finish().ExitCode, 0);
    // A "held" left over would let the next pass start before its holder has the file, and a
    // "release" left over would end that hold at once. Either would also spoil the listing below.
    std::filesystem::remove(directory_ / "held");
    std::filesystem::remove(directory_ / "release");

    std::string with = keep_backup ? "with a backup" : "without a backup";
    EXPECT_EQ(result.ExitCode, 2) << with;
    // ReplaceFileW, with a backup or without, meets the holder's sharing mode.
    EXPECT_EQ(result.StandardOutput,
              "cannot replace TIDING.TXT: In use by another program; TIDING.TXT is unchanged\n");
    EXPECT_EQ(directory_.Read("TIDING.TXT"), kOldNews) << with;
    EXPECT_EQ(directory_.Read("TIDING.BAK"), "an older backup") << with;
    EXPECT_EQ(Listing(directory_.Path()),
              (std::vector<std::string>{"NEW", "TIDING.BAK", "TIDING.TXT"}))
        << with << ": no new file left";
  }
  // Let go, the file is replaced.
  ProgramResult result = Replace(true);
  EXPECT_EQ(result.ExitCode, 0) << result.StandardOutput;
  EXPECT_EQ(directory_.Read("TIDING.TXT"), kNewNews);
  EXPECT_EQ(directory_.Read("TIDING.BAK"), kOldNews);
}

TEST_F(WindowsReplaceUnderWine, AFullDiskOnAWineDrive) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small disk";
  // A drive letter of wine's mapped to a small tmpfs, which the new contents do not fit.
  std::filesystem::create_directory(directory_ / "disk");
  std::string disk = (directory_ / "disk").string();
  // Without the mount the files would land on the ordinary disk, where nothing runs full, so the
  // test stops here.
  ASSERT_EQ(RunCommandIn("/", {"mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", disk}).ExitCode,
            0);
  directory_.Write("disk/TIDING.TXT", kOldNews);
  // Whole copies of the 44-byte news are added until 200,000 is reached: 4,546 copies, 200,024
  // bytes, against a disk of 65,536.
  std::string news;
  while (news.size() < 200'000) news += kNewNews;
  directory_.Write("NEW", news);
  std::string drive = std::string(TIDING_WINE_PREFIX) + "/dosdevices/s:";
  // Creating the link throws if the name exists, so one left by an earlier run is removed first.
  std::filesystem::remove(drive);
  std::filesystem::create_directory_symlink(disk, drive);
  // Z: is wine's drive for the root directory, so a Unix path after it names the same file. NEW
  // stays outside the small disk, and only the replacement has to find room there.
  ProgramResult result = RunCommandIn(
      directory_.Path(), {TIDING_WINE_RUN, "cmd", "/c",
                          "s: & cd \\ & Z:" + std::string(TIDING_WINDOWS_REPLACE_CONTENTS) +
                              " TIDING.TXT Z:" + (directory_ / "NEW").string()});
  // The contents and the listing are taken before the unmount, because the files on a tmpfs vanish
  // with it.
  std::string after = directory_.Read("disk/TIDING.TXT");
  std::vector<std::string> listing = Listing(directory_ / "disk");
  std::filesystem::remove(drive);
  RunCommandIn("/", {"umount", disk});

  EXPECT_EQ(result.StandardOutput,
            "cannot replace TIDING.TXT: No space left on device; TIDING.TXT is unchanged\n");
  EXPECT_EQ(after, kOldNews);
  EXPECT_EQ(listing, std::vector<std::string>{"TIDING.TXT"}) << "no new file left";
}

// Builds a companion's command line, wrapped in a shell so that StandardOutput holds what it wrote
// to standard error. The order of the redirections matters: 2>&1 first points errors at the
// captured output, then >/dev/null discards the ordinary text. The last "sh" fills $0, so "$@" is
// exactly the companion's command.
std::vector<std::string> Companion(const std::string& name,
                                   const std::vector<std::string>& arguments) {
  std::vector<std::string> command = testing::WindowsCompanion(name).Command;
  command.insert(command.end(), arguments.begin(), arguments.end());
  // Standard error alone.
  command.insert(command.begin(), {"sh", "-c", "\"$@\" 2>&1 >/dev/null", "sh"});
  return command;
}

TEST_F(WindowsReplaceUnderWine, APathLongerThanMaxPathForFixAndOutput) {
  // Past 260 characters, where Windows without long paths needs the \\?\ form.
  std::string folder;
  // Five folders of 60 letters and a slash make 305 characters, 315 with TIDING.TXT, while each
  // single name stays well within the limit for one name.
  for (char letter : {'a', 'b', 'c', 'd', 'e'}) folder += std::string(60, letter) + "/";
  std::filesystem::create_directories(directory_ / folder);
  const std::string news = TabbedNews(2);
  directory_.Write(folder + "TIDING.TXT", news);
  // The page exists beforehand, so -o has to replace a file at the long path, not just create one.
  directory_.Write(folder + "page.html", "the old page");
  ASSERT_GT((folder + "TIDING.TXT").size(), 300U);
  ProgramResult fixed =
      RunCommandIn(directory_.Path(), Companion("tiding-check", {"--fix", folder + "TIDING.TXT"}));
  EXPECT_EQ(fixed.ExitCode, 0) << fixed.StandardOutput;
  EXPECT_EQ(directory_.Read(folder + "TIDING.BAK"), news);
  EXPECT_EQ(directory_.Read(folder + "TIDING.TXT").find('\t'), std::string::npos);
  ProgramResult shown = RunCommandIn(
      directory_.Path(),
      Companion("tiding-show", {folder + "TIDING.TXT", "--html", "-o", folder + "page.html"}));
  EXPECT_EQ(shown.ExitCode, 0) << shown.StandardOutput;
  EXPECT_TRUE(directory_.Read(folder + "page.html").starts_with("<!DOCTYPE html>"));
  // Only the mended news has a backup; the replaced page leaves none.
  EXPECT_EQ(Listing(directory_ / folder),
            (std::vector<std::string>{"TIDING.BAK", "TIDING.TXT", "page.html"}));
}

TEST_F(WindowsReplaceUnderWine, ASecondRunWhileTheFirstMends) {
  // Large enough that the first run is still writing when the second starts.
  const std::string news = TabbedNews(200'000);
  directory_.Write("TIDING.TXT", news);
  // The fixture's backup goes first, so the one found at the end can only come from these runs.
  std::filesystem::remove(directory_ / "TIDING.BAK");
  std::filesystem::remove(directory_ / "NEW");
  testing::RunningProgram first(directory_.Path(), Companion("tiding-check", {"--fix"}));
  // The .new file shows that the first run has begun to write. The match heeds case, so a file
  // called NEW would not count.
  ASSERT_TRUE(testing::Eventually([&] {
    return std::ranges::any_of(Listing(directory_.Path()),
                               [](const std::string& name) { return name.ends_with(".new"); });
  }));
  ProgramResult second = RunCommandIn(directory_.Path(), Companion("tiding-check", {"--fix"}));
  ProgramResult first_result = first.Finish();
  EXPECT_EQ(second.ExitCode, 2);
  // Redirected, a Windows companion's text has CR LF line ends.
  EXPECT_EQ(second.StandardOutput, "tiding-check: another tiding-check is mending TIDING.TXT\r\n");
  EXPECT_EQ(first_result.ExitCode, 0) << first_result.StandardOutput;
  // The backup still holds the tabbed original, so the refused run did not overwrite it with
  // mended text.
  EXPECT_EQ(directory_.Read("TIDING.BAK"), news);
  EXPECT_EQ(Listing(directory_.Path()), (std::vector<std::string>{"TIDING.BAK", "TIDING.TXT"}));
}

}  // namespace
}  // namespace tiding
