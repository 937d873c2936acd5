// The real host's replacement of a file under real faults, in the program replace_contents: a
// full disk and a full directory in a mount namespace, a read-only disk, a folder that the user
// may not write, failing allocations, and system calls of each step made to fail by strace.
// Each leaves the original byte for byte and no new file, and says so. Cases that need root,
// mount namespaces or strace skip where the machine does not offer them.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tiding {
namespace {

using testing::ProgramResult;
using testing::RunCommandIn;
using testing::ScratchDirectory;

// An item is 66 bytes plus its headline, so the headline also sets the size of the file.
std::string Items(int count, const std::string& headline) {
  std::string news;
  for (int item = 0; item < count; ++item) {
    news += "12-06-2027\r\n" + headline +
            "\r\nA line of text that fills some of the item.\r\n/***/\r\n";
  }
  return news;
}

// Three different contents, so that a test can tell from the bytes alone which of them ended up in
// the news file and which in the backup.
const std::string kOldNews = Items(40, "The old news");
const std::string kNewNews = Items(40, "The new news, mended");
const std::string kOlderBackup = "an older backup";

// Sorted, because a directory is listed in no fixed order. Names with a leading dot are included,
// so a temporary file left behind would show up whatever it is called.
std::vector<std::string> Listing(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool CommandWorks(const std::vector<std::string>& command) {
  return RunCommandIn("/", command).ExitCode == 0;
}

// The message of a replacement that failed before it put anything in place.
std::string FailedWith(const std::string& reason) {
  // Compared with the whole output, so any further line fails the test as well.
  return "cannot replace TIDING.TXT: " + reason + "; TIDING.TXT is unchanged\n";
}

class ReplaceFaults : public ::testing::Test {
 protected:
  // Sweep calls this again before each of its runs, so it has to restore all three files, whatever
  // the run before did to them.
  void SetUp() override {
    directory_.Write("TIDING.TXT", kOldNews);
    directory_.Write("TIDING.BAK", kOlderBackup);
    directory_.Write("NEW", kNewNews);
  }

  ProgramResult Replace(const std::vector<std::string>& wrapper = {},
                        const std::vector<std::string>& arguments = {"TIDING.TXT", "NEW"}) {
    // The wrapper goes in front and runs the rest as its own command, as in: env NAME=value, then
    // the program, then TIDING.TXT NEW.
    std::vector<std::string> command = wrapper;
    command.emplace_back(TIDING_REPLACE_CONTENTS);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunCommandIn(directory_.Path(), command);
  }

  void ExpectUnchanged(const std::string& backup = kOlderBackup) const {
    EXPECT_EQ(directory_.Read("TIDING.TXT"), kOldNews);
    EXPECT_EQ(directory_.Read("TIDING.BAK"), backup);
    // The exact listing catches a temporary file, and a backup or original that has gone.
    EXPECT_EQ(Listing(directory_.Path()),
              (std::vector<std::string>{"NEW", "TIDING.BAK", "TIDING.TXT"}))
        << "no new file left";
  }

  static void NeedMountNamespaces() {
    if (::geteuid() != 0 || !CommandWorks({"unshare", "-m", "true"})) {
      GTEST_SKIP() << "needs root and mount namespaces (unshare -m)";
    }
  }

  // Runs a shell script as root in a mount namespace of its own, in the test's directory, with
  // replace_contents as $1. The script mounts a small disk at disk/ and copies the files there.
  ProgramResult OnASmallDisk(const std::string& mount_options, const std::string& then = "") {
    // NEW is read from the directory above and takes no room on the small disk. What is passed as
    // "then" runs after the files are copied and while the shell is still outside the disk; it has
    // to end in "&& " to join the script. Semicolons follow the program because it is expected to
    // fail. The results go to the directory above, since the disk disappears with the namespace.
    return RunCommandIn(
        directory_.Path(),
        {"unshare", "-m", "sh", "-c",
         "mkdir disk && mount -t tmpfs -o " + mount_options +
             " tmpfs disk && cp TIDING.TXT TIDING.BAK disk/ && " + then +
             "cd disk && \"$1\" TIDING.TXT ../NEW > ../output; echo $? > ../status; "
             "ls -A > ../listing; cp TIDING.TXT ../after; cp TIDING.BAK ../after.bak",
         "sh", TIDING_REPLACE_CONTENTS});
  }

  void ExpectUnchangedOnTheDisk(const std::string& reason) const {
    // These files are the copies that the script brought out. Exit code 2 is the program's own for
    // a replacement that failed.
    EXPECT_EQ(std::stoi(directory_.Read("status")), 2);
    EXPECT_EQ(directory_.Read("output"), FailedWith(reason));
    EXPECT_EQ(directory_.Read("listing"), "TIDING.BAK\nTIDING.TXT\n") << "no new file left";
    EXPECT_EQ(directory_.Read("after"), kOldNews);
    EXPECT_EQ(directory_.Read("after.bak"), kOlderBackup);
  }

  ScratchDirectory directory_;
};

// The undisturbed run, which the fault cases are measured against: the old news moves to the
// backup, and the older backup is gone.
TEST_F(ReplaceFaults, TheProgramReplacesTheFileAndKeepsTheBackup) {
  ProgramResult result = Replace();
  EXPECT_EQ(result.ExitCode, 0) << result.StandardOutput;
  EXPECT_EQ(directory_.Read("TIDING.TXT"), kNewNews);
  EXPECT_EQ(directory_.Read("TIDING.BAK"), kOldNews);
  EXPECT_EQ(Listing(directory_.Path()),
            (std::vector<std::string>{"NEW", "TIDING.BAK", "TIDING.TXT"}));
}

TEST_F(ReplaceFaults, AFullDisk) {
  NeedMountNamespaces();
  // Each item is 95 bytes here, so 1,000 of them are 95,000 bytes against a disk of 65,536.
  directory_.Write("NEW", Items(1000, "More news than the disk takes"));
  ASSERT_EQ(OnASmallDisk("size=64k").ExitCode, 0);
  ExpectUnchangedOnTheDisk("No space left on device");
}

TEST_F(ReplaceFaults, ADirectoryWithoutRoomForTheNewFile) {
  NeedMountNamespaces();
  // Three inodes: the disk's directory, the news file and its backup.
  ASSERT_EQ(OnASmallDisk("nr_inodes=3").ExitCode, 0);
  ExpectUnchangedOnTheDisk("No space left on device");
}

TEST_F(ReplaceFaults, AReadOnlyDisk) {
  NeedMountNamespaces();
  // The disk must be writable while the files are copied to it, so it becomes read-only in a
  // second step.
  ASSERT_EQ(OnASmallDisk("size=1m", "mount -o remount,ro disk && ").ExitCode, 0);
  ExpectUnchangedOnTheDisk("Read-only disk");
}

TEST_F(ReplaceFaults, AFolderTheUserMayNotWriteTo) {
  // The news file may be written, its folder not: the file cannot be replaced.
  std::vector<std::string> as_another_user;
  if (::geteuid() == 0) {
    as_another_user = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    if (!CommandWorks({"setpriv", "--reuid=65534", "true"})) {
      GTEST_SKIP() << "needs setpriv to run as another user";
    }
  }
  // The other user must be able to pass through this directory and read NEW, so that the refusal
  // can come from the folder "board" alone.
  std::filesystem::permissions(directory_.Path(), std::filesystem::perms::all);
  std::filesystem::create_directory(directory_ / "board");
  directory_.Write("board/TIDING.TXT", kOldNews);
  std::filesystem::permissions(directory_ / "board/TIDING.TXT", std::filesystem::perms::all);
  std::filesystem::permissions(directory_ / "NEW", std::filesystem::perms::all);
  // Nobody may write to the folder, its owner included, so the case also holds when the test does
  // not run as root. Reading and searching stay allowed, so the news file can still be reached.
  std::filesystem::permissions(directory_ / "board", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec |
                                                         std::filesystem::perms::others_read |
                                                         std::filesystem::perms::others_exec);
  ProgramResult result = Replace(as_another_user, {"board/TIDING.TXT", "NEW"});
  // Given back before the checks, so that the folder can be emptied when the scratch directory is
  // cleaned up, whatever they find.
  std::filesystem::permissions(directory_ / "board", std::filesystem::perms::owner_all);
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardOutput,
            "cannot replace board/TIDING.TXT: Permission denied; board/TIDING.TXT is unchanged\n");
  EXPECT_EQ(directory_.Read("board/TIDING.TXT"), kOldNews);
  EXPECT_EQ(Listing(directory_ / "board"), std::vector<std::string>{"TIDING.TXT"});
}

class ReplaceAllocationFaults : public ReplaceFaults {
 protected:
  void SetUp() override {
    if (TIDING_SANITIZED) GTEST_SKIP() << "the sanitizers' runtime has its own allocator";
    ReplaceFaults::SetUp();
  }

  // The settings are arguments of env, so the library is loaded into the program that env starts
  // and not into env itself or the test.
  ProgramResult ReplaceWithAllocations(const std::vector<std::string>& settings) {
    std::vector<std::string> wrapper = {"env",
                                        "LD_PRELOAD=" + std::string(TIDING_FAILING_ALLOCATION)};
    wrapper.insert(wrapper.end(), settings.begin(), settings.end());
    return Replace(wrapper);
  }

  // Every run either replaces the file whole or leaves it as it was, with a message.
  void Sweep(long first, bool and_after) {
    std::string count_file = (directory_ / "allocations").string();
    ASSERT_EQ(ReplaceWithAllocations({"ALLOCATION_COUNT_FILE=" + count_file}).ExitCode, 0);
    long count = std::stol(directory_.Read("allocations"));
    // The count file lies in the directory whose listing is checked below, so it has to go.
    std::filesystem::remove(directory_ / "allocations");
    int failed = 0;
    for (long nth = first; nth <= count; ++nth) {
      // A run that succeeded has replaced the news file and the backup, so each run starts from
      // fresh files.
      SetUp();
      std::vector<std::string> settings = {"FAIL_ALLOCATION=" + std::to_string(nth)};
      if (and_after) settings.emplace_back("FAIL_ALLOCATION_AND_AFTER=1");
      ProgramResult result = ReplaceWithAllocations(settings);
      std::string what = "allocation " + std::to_string(nth) + (and_after ? " and after" : "") +
                         " of " + std::to_string(count) + ": " + result.StandardOutput;
      ASSERT_TRUE(result.ExitCode == 0 || result.ExitCode == 2) << what;
      // A failed allocation need not fail the replacement, but then the result must be complete.
      if (result.ExitCode == 0) {
        EXPECT_EQ(directory_.Read("TIDING.TXT"), kNewNews) << what;
        EXPECT_EQ(directory_.Read("TIDING.BAK"), kOldNews) << what;
        EXPECT_EQ(Listing(directory_.Path()),
                  (std::vector<std::string>{"NEW", "TIDING.BAK", "TIDING.TXT"}))
            << what;
        continue;
      }
      ++failed;
      EXPECT_TRUE(result.StandardOutput == "out of memory\n" ||
                  (result.StandardOutput.starts_with("cannot replace TIDING.TXT: ") &&
                   result.StandardOutput.ends_with("; TIDING.TXT is unchanged\n")))
          << what;
      ExpectUnchanged();
    }
    // If no run had failed, the checks for a failed replacement would not have been reached and
    // the sweep would pass without having shown anything.
    EXPECT_GT(failed, 0);
  }
};

TEST_F(ReplaceAllocationFaults, OneFailedAllocationLeavesTheFileWholeOrReplaced) {
  Sweep(1, false);
}

TEST_F(ReplaceAllocationFaults, NoMemoryFromSomeAllocationOnLeavesTheFileAsItWas) {
  // From the second: the first is the C++ runtime's own reserve for exceptions.
  Sweep(2, true);
}

TEST_F(ReplaceAllocationFaults, NoMemoryWhileTheNewFileIsWrittenIsReportedAsSuch) {
  std::string count_file = (directory_ / "allocations").string();
  ASSERT_EQ(ReplaceWithAllocations({"ALLOCATION_COUNT_FILE=" + count_file}).ExitCode, 0);
  long count = std::stol(directory_.Read("allocations"));
  bool reported = false;
  // Which allocation falls in the writing of the new file is not fixed here, so the loop tries
  // each until one gives the message. The other outcomes are left to the sweeps.
  for (long nth = 2; nth <= count && !reported; ++nth) {
    SetUp();
    reported = ReplaceWithAllocations({"FAIL_ALLOCATION=" + std::to_string(nth)}).StandardOutput ==
               FailedWith("Out of memory");
  }
  EXPECT_TRUE(reported);
}

// A system call of a step made to fail by strace, as a failing disk or a lock would.
struct InjectedStep {
  const char* Name;
  const char* Call;
  const char* Error;
  int When;
  const char* Reason;
  const std::string& Backup;  // what TIDING.BAK holds afterwards
  // Where the file system refuses to exchange names, with this error (EINVAL, as one without
  // the exchange refuses it): the backup is a second name, made first.
  const char* ExchangeRefused = nullptr;
};

void PrintTo(const InjectedStep& step, std::ostream* out) { *out << step.Name; }

// The new file takes four blocks. It is exchanged with the original in one step, and the
// original then renamed over the older backup; where the file system exchanges no names, the
// original gets a second name by a hard link, the new file is renamed over it, and the second
// name renamed over the older backup. Either way the older backup goes only once the new file
// is in place.
const InjectedStep kInjectedSteps[] = {
    {"FirstWriteNoSpace", "write", "ENOSPC", 1, "No space left on device", kOlderBackup},
    {"LaterWriteIoError", "write", "EIO", 3, "Input/output error", kOlderBackup},
    {"WriteQuota", "write", "EDQUOT", 2, "No space left on device", kOlderBackup},
    {"FlushNoSpace", "fsync", "ENOSPC", 1, "No space left on device", kOlderBackup},
    {"FlushIoError", "fsync", "EIO", 1, "Input/output error", kOlderBackup},
    {"ExchangeBusy", "renameat2", "EBUSY", 1, "In use by another program", kOlderBackup},
    {"ExchangeReadOnlyDisk", "renameat2", "EROFS", 1, "Read-only disk", kOlderBackup},
    {"BackupRenameRefused", "rename", "EACCES", 1, "Permission denied", kOlderBackup},
    {"SecondNameIoError", "link", "EIO", 1, "Input/output error", kOlderBackup, "EINVAL"},
    {"SecondNameNoRoom", "link", "ENOSPC", 1, "No space left on device", kOlderBackup, "EINVAL"},
    {"ReplacingRenameBusy", "rename", "EBUSY", 1, "In use by another program", kOlderBackup,
     "EINVAL"},
    {"BackupRenameAfterTheLinkRefused", "rename", "EACCES", 2, "Permission denied", kOlderBackup,
     "EINVAL"},
};

class ReplaceInjectedFaults : public ::testing::TestWithParam<InjectedStep> {
 protected:
  void SetUp() override {
    if (!testing::HasCommand("strace") ||
        !CommandWorks({"strace", "-qq", "-o", "/dev/null", "true"})) {
      GTEST_SKIP() << "needs strace, and leave to trace";
    }
  }
};

std::vector<std::string> Injecting(const std::string& call, const std::string& error, int when,
                                   const char* exchange_refused = nullptr) {
  // LeakSanitizer, where the program has it, cannot work under a tracer.
  std::vector<std::string> command = {
      "env",    "ASAN_OPTIONS=detect_leaks=0",
      "strace", "-qq",
      "-o",     "/dev/null",
      "-e",     "trace=" + call + (exchange_refused != nullptr ? ",renameat2" : ""),
      "-e",     "inject=" + call + ":error=" + error + ":when=" + std::to_string(when)};
  if (exchange_refused != nullptr) {
    command.insert(command.end(),
                   {"-e", std::string("inject=renameat2:error=") + exchange_refused});
  }
  return command;
}

TEST_P(ReplaceInjectedFaults, LeaveTheOriginalAndNoNewFile) {
  const InjectedStep& step = GetParam();
  if (TIDING_SANITIZED && step.Call == std::string("write")) {
    GTEST_SKIP() << "the sanitizers' runtime makes writes of its own, which the count would take";
  }
  ScratchDirectory directory;
  directory.Write("TIDING.TXT", kOldNews);
  directory.Write("TIDING.BAK", kOlderBackup);
  directory.Write("NEW", kNewNews);
  ASSERT_GT(kNewNews.size(), 3U * 512U);
  std::vector<std::string> command =
      Injecting(step.Call, step.Error, step.When, step.ExchangeRefused);
  command.insert(command.end(), {TIDING_REPLACE_CONTENTS, "TIDING.TXT", "NEW"});
  ProgramResult result = RunCommandIn(directory.Path(), command);
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardOutput, FailedWith(step.Reason));
  EXPECT_EQ(directory.Read("TIDING.TXT"), kOldNews);
  EXPECT_EQ(directory.Read("TIDING.BAK"), step.Backup);
  EXPECT_EQ(Listing(directory.Path()),
            (std::vector<std::string>{"NEW", "TIDING.BAK", "TIDING.TXT"}))
      << "no new file left";
}

INSTANTIATE_TEST_SUITE_P(ReplaceFaults, ReplaceInjectedFaults, ::testing::ValuesIn(kInjectedSteps),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ReplaceFaults, AFileSystemWithoutHardLinksGetsACopyAsTheBackup) {
  if (!testing::HasCommand("strace")) GTEST_SKIP() << "needs strace";
  // FAT, for one, refuses hard links so, and exchanges no names.
  std::filesystem::permissions(directory_ / "TIDING.TXT", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write |
                                                              std::filesystem::perms::group_read);
  ProgramResult result = Replace(Injecting("link", "EPERM", 1, "EINVAL"));
  EXPECT_EQ(result.ExitCode, 0) << result.StandardOutput;
  EXPECT_EQ(directory_.Read("TIDING.TXT"), kNewNews);
  EXPECT_EQ(directory_.Read("TIDING.BAK"), kOldNews);
  EXPECT_EQ(std::filesystem::status(directory_ / "TIDING.BAK").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  EXPECT_EQ(Listing(directory_.Path()),
            (std::vector<std::string>{"NEW", "TIDING.BAK", "TIDING.TXT"}));
}

}  // namespace
}  // namespace tiding
