// Real faults under the built program: a full disk, a file-size limit, read-only files and disks,
// no free handles, I/O errors injected into its system calls, Ctrl-C, a closed standard output.
// Each case checks the report, the exit code, and the bulletin's bytes afterwards. Cases that need
// root, mount namespaces or strace skip where the machine does not offer them.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

#include "support/eventually.h"
#include "support/lines.h"
#include "support/news_fifo.h"
#include "support/reports.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tiding {
namespace {

using testing::ProgramResult;
using testing::ProgramRun;
using testing::RunCommandIn;
using testing::RunTidingIn;
using testing::ScratchDirectory;

// An item is 118 bytes, so 40 of them are 4,720 bytes, enough for news and bulletin to span
// several 512-byte blocks.
std::string Items(int count) {
  std::string news;
  for (int item = 0; item < count; ++item) {
    news +=
        "12-06-2027\r\nA headline of about thirty bytes\r\n"
        "A line of text that fills some of the item.\r\nAnd one more line.\r\n/***/\r\n";
  }
  return news;
}

std::vector<std::string> Reports(const std::string& output) { return testing::ReportTexts(output); }

// Comparing against a list of one also checks that no further report follows the expected one.
std::vector<std::string> One(const std::string& text) { return {text}; }

// The bulletin that the news gives when nothing goes wrong.
std::string BulletinOf(const std::string& news, const ProgramRun& run = {}) {
  // The expected bytes come from an undisturbed run of the same program in a directory of its own.
  // So these cases check how much of the bulletin survives a fault, not whether its text is right.
  // The run's exit code is not looked at, because some callers pass news that ends inside an item
  // and want what was written up to there.
  ScratchDirectory directory;
  directory.Write("TIDING.TXT", news);
  RunTidingIn(directory.Path(), run);
  // Without arguments the program writes newsltr.bbs, and with one it writes tiding.ans.
  return directory.Read(run.Arguments.empty() ? "newsltr.bbs" : "tiding.ans");
}

// Tries the tool instead of looking for it: unshare or setpriv may be installed and still be
// refused by the machine.
bool CommandWorks(const std::vector<std::string>& command) {
  return RunCommandIn("/", command).ExitCode == 0;
}

// Runs the program as a user who owns none of the test's files, so that permission bits count.
std::vector<std::string> AsAnotherUser() {
  // A test that does not run as root is already bound by permission bits, so no wrapper is needed.
  // Root passes over them, and a read-only file would not stop it.
  if (::geteuid() != 0) return {};
  return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

class RealFaults : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so a case may overwrite or remove this news without
  // touching the next one.
  void SetUp() override { directory_.Write("TIDING.TXT", Items(40)); }

  static void NeedMountNamespaces() {
    if (::geteuid() != 0 || !CommandWorks({"unshare", "-m", "true"})) {
      GTEST_SKIP() << "needs root and mount namespaces (unshare -m)";
    }
  }
  void NeedAnotherUser() {
    if (::geteuid() == 0 && !CommandWorks({"setpriv", "--reuid=65534", "true"})) {
      GTEST_SKIP() << "needs setpriv to run as another user";
    }
    // The directory is opened to everyone, so that what refuses the program is the one file whose
    // bits a case takes away, not the folder around it.
    std::filesystem::permissions(directory_.Path(), std::filesystem::perms::all);
  }

  // Runs a shell script as root in a mount namespace of its own, with the program's path as $1
  // and the test's directory as the current one.
  ProgramResult InMountNamespace(const std::string& script) {
    // With sh -c, the first argument after the script becomes $0, so a filler "sh" goes before the
    // program's path to make that $1. Mounts vanish with the namespace when the shell ends, which
    // is why the scripts copy what they want to check out of disk/ into the directory above.
    return RunCommandIn(directory_.Path(), {"unshare", "-m", "sh", "-c", script, "sh",
                                            testing::TidingProgram().string()});
  }

  ScratchDirectory directory_;
};

TEST_F(RealFaults, AFullDiskKeepsWhatTheDiskTook) {
  NeedMountNamespaces();
  directory_.Write("TIDING.TXT", Items(200));
  // The free space is measured after the news file is on the disk and written outside it, so the
  // measurement takes no room itself. %a is the number of free blocks and %S the size they are
  // counted in. A semicolon follows the program, not &&, because the program is expected to fail
  // and the status and the bulletin must still be saved.
  ProgramResult result = InMountNamespace(
      "mkdir disk && mount -t tmpfs -o size=64k tmpfs disk && cp TIDING.TXT disk/ && cd disk && "
      "stat -f -c '%a %S' . > ../free && \"$1\" > ../output; echo $? > ../status; "
      "cp newsltr.bbs ../bulletin");
  // The script's exit code is that of its last command, the copying of the bulletin. The program's
  // own code is in the status file.
  ASSERT_EQ(result.ExitCode, 0);
  std::istringstream free(directory_.Read("free"));
  std::size_t blocks = 0;
  std::size_t block_size = 0;
  free >> blocks >> block_size;
  std::size_t free_bytes = blocks * block_size;

  std::string whole = BulletinOf(Items(200));
  // If the bulletin fitted, no write would fail and the case would test nothing.
  ASSERT_GT(whole.size(), free_bytes) << "the bulletin must not fit";
  EXPECT_EQ(std::stoi(directory_.Read("status")), 255);
  EXPECT_EQ(Reports(directory_.Read("output")), One("Disk full"));
  // The bulletin fills the disk to its last free byte: a block that fits only in part is kept in
  // part.
  EXPECT_EQ(directory_.Read("bulletin"), whole.substr(0, free_bytes));
}

TEST_F(RealFaults, AFileSizeLimitIsAFullDiskAndNotTheEndOfTheProcess) {
  // 1000 bytes: the second block is taken only in part.
  ProgramResult result = RunTidingIn(directory_.Path(), {.Wrapper = {"prlimit", "--fsize=1000"}});
  // Writing past the limit raises SIGXFSZ, which ends a process by default. An exit code of 255
  // with a report shows that the write came back as an error instead.
  EXPECT_EQ(result.ExitCode, 255) << "killed by a signal?";
  EXPECT_EQ(Reports(result.StandardOutput), One("Disk full"));
  EXPECT_EQ(directory_.Read("newsltr.bbs"), BulletinOf(Items(40)).substr(0, 1000));
}

TEST_F(RealFaults, TheDiskFillsWhileTheStopWritesOutTheBuffer) {
  // The news file ends inside its last item; the bulletin's last partial block is written out by
  // the stop, and the limit lets only the whole blocks before it in.
  std::string news = Items(7) + "01-07\r\nUnfinished\r\n";
  directory_.Write("TIDING.TXT", news);
  std::string unlimited = BulletinOf(news);
  // With a length that is a multiple of 512, no partial block would be left for the stop to write,
  // and the second failure would not occur.
  ASSERT_NE(unlimited.size() % 512, 0U);
  // Integer division rounds down to whole blocks: a bulletin of 1,300 bytes would give 1,024, and
  // its last 276 bytes would meet the limit.
  std::size_t whole_blocks = unlimited.size() / 512 * 512;

  ProgramResult result = RunTidingIn(
      directory_.Path(), {.Wrapper = {"prlimit", "--fsize=" + std::to_string(whole_blocks)}});
  EXPECT_EQ(result.ExitCode, 255);
  // The order is fixed: the failure that stopped the run comes first, then the one met while
  // stopping.
  EXPECT_EQ(Reports(result.StandardOutput),
            (std::vector<std::string>{"Input past end of file", "Disk full"}));
  std::vector<testing::Report> reports = testing::ReportsIn(result.StandardOutput);
  ASSERT_EQ(reports.size(), 2U);
  EXPECT_EQ(reports[0].Address, reports[1].Address)
      << "the further line gives the first failure's address";
  EXPECT_EQ(directory_.Read("newsltr.bbs"), unlimited.substr(0, whole_blocks));
}

TEST_F(RealFaults, AReadOnlyBulletinIsLeftAlone) {
  NeedAnotherUser();
  directory_.Write("newsltr.bbs", "the old bulletin");
  // The owner's write bit goes too, so the file also refuses a test that runs as the file's owner
  // and not as root.
  std::filesystem::permissions(directory_ / "newsltr.bbs", std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::group_read |
                                                               std::filesystem::perms::others_read);
  ProgramResult result = RunTidingIn(directory_.Path(), {.Wrapper = AsAnotherUser()});
  EXPECT_EQ(result.ExitCode, 255);
  EXPECT_EQ(Reports(result.StandardOutput), One("Path/File access error"));
  EXPECT_EQ(directory_.Read("newsltr.bbs"), "the old bulletin");
}

// The argument makes the program write tiding.ans, where the directory stands. It has to remain
// and stay empty.
TEST_F(RealFaults, ADirectoryNamedLikeTheBulletin) {
  std::filesystem::create_directory(directory_ / "tiding.ans");
  ProgramResult result = RunTidingIn(directory_.Path(), {.Arguments = {"x"}});
  EXPECT_EQ(result.ExitCode, 255);
  EXPECT_EQ(Reports(result.StandardOutput), One("Path/File access error"));
  EXPECT_TRUE(std::filesystem::is_empty(directory_ / "tiding.ans"));
}

TEST_F(RealFaults, AWriteProtectedDisk) {
  NeedMountNamespaces();
  // The disk is filled while still writable and then remounted read-only. The run without an
  // argument has to create newsltr.bbs, the run with x opens the tiding.ans that is there, and
  // both give the same report. That report differs from the one for permission bits, "Path/File
  // access error".
  ProgramResult result = InMountNamespace(
      "mkdir disk && mount -t tmpfs tmpfs disk && cp TIDING.TXT disk/ && "
      "echo old > disk/tiding.ans && mount -o remount,ro disk && cd disk && "
      "\"$1\" > ../with-bulletin; \"$1\" x > ../without-bulletin; cp tiding.ans ../bulletin");
  ASSERT_EQ(result.ExitCode, 0);
  EXPECT_EQ(Reports(directory_.Read("with-bulletin")), One("Permission denied"));
  EXPECT_EQ(Reports(directory_.Read("without-bulletin")), One("Permission denied"));
  EXPECT_EQ(directory_.Read("bulletin"), "old\n");
}

TEST_F(RealFaults, ANewsFileThatIsADirectory) {
  std::filesystem::remove(directory_ / "TIDING.TXT");
  std::filesystem::create_directory(directory_ / "TIDING.TXT");
  ProgramResult result = RunTidingIn(directory_.Path());
  EXPECT_EQ(result.ExitCode, 255);
  EXPECT_EQ(Reports(result.StandardOutput), One("Path/File access error"));
  // The failure comes before the bulletin is created, so a bad news file leaves no empty bulletin
  // behind.
  EXPECT_FALSE(directory_.Holds("newsltr.bbs"));
}

TEST_F(RealFaults, AnUnreadableNewsFile) {
  NeedAnotherUser();
  std::filesystem::permissions(directory_ / "TIDING.TXT", std::filesystem::perms::none);
  directory_.Write("newsltr.bbs", "the old bulletin");
  ProgramResult result = RunTidingIn(directory_.Path(), {.Wrapper = AsAnotherUser()});
  EXPECT_EQ(result.ExitCode, 255);
  EXPECT_EQ(Reports(result.StandardOutput), One("Path/File access error"));
  // An existing bulletin is not emptied until the news file has proved readable.
  EXPECT_EQ(directory_.Read("newsltr.bbs"), "the old bulletin");
}

TEST_F(RealFaults, NoFreeFileHandleForTheBulletin) {
  if (TIDING_SANITIZED) GTEST_SKIP() << "the sanitizers' runtime needs free handles of its own";
  // Without a controlling terminal the news file takes the fourth handle, the last one allowed.
  // (The program cannot start with fewer: the loader needs one for its libraries.)
  ProgramResult result =
      RunTidingIn(directory_.Path(), {.Wrapper = {"setsid", "-w", "prlimit", "--nofile=4"}});
  EXPECT_EQ(result.ExitCode, 255);
  EXPECT_EQ(Reports(result.StandardOutput), One("Too many files"));
  EXPECT_FALSE(directory_.Holds("newsltr.bbs"));
}

TEST_F(RealFaults, ADirectoryWithoutRoomForTheBulletin) {
  NeedMountNamespaces();
  // Two inodes: the disk's directory and the news file.
  ProgramResult result = InMountNamespace(
      "mkdir disk && mount -t tmpfs -o nr_inodes=2 tmpfs disk && cp TIDING.TXT disk/ && "
      "cd disk && \"$1\" > ../output; ls > ../listing");
  ASSERT_EQ(result.ExitCode, 0);
  EXPECT_EQ(Reports(directory_.Read("output")), One("Too many files"));
  EXPECT_EQ(directory_.Read("listing"), "TIDING.TXT\n");
}

TEST_F(RealFaults, ABulletinHeldByAnotherProgram) {
  // A running program's own file cannot be opened for writing: the system says it is busy.
  std::filesystem::copy_file("/bin/sleep", directory_ / "newsltr.bbs");
  std::string before = directory_.Read("newsltr.bbs");
  testing::RunningProgram holder(directory_.Path(), {"./newsltr.bbs", "30"});
  ASSERT_TRUE(testing::Eventually([&] {
    return Reports(RunTidingIn(directory_.Path()).StandardOutput) == One("Permission denied");
  })) << "the busy file was written to";
  // The program would sleep for 30 seconds; nothing needs it once the refusal has been seen.
  holder.Signal(SIGKILL);
  EXPECT_EQ(directory_.Read("newsltr.bbs"), before);
}

TEST_F(RealFaults, ABulletinThatIsADeviceWithoutADriver) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a device node";
  // Major number 240 is set aside for local use and has no driver here.
  ASSERT_EQ(::mknod((directory_ / "tiding.ans").c_str(), S_IFCHR | 0666, makedev(240, 0)), 0);
  ProgramResult result = RunTidingIn(directory_.Path(), {.Arguments = {"x"}});
  EXPECT_EQ(result.ExitCode, 255);
  EXPECT_EQ(Reports(result.StandardOutput), One("Device unavailable"));
}

TEST_F(RealFaults, NoMemoryForTheTextOfAnItem) {
  if (TIDING_SANITIZED) GTEST_SKIP() << "the sanitizers' runtime needs far more address space";
  // An item of 999 lines of 32,000 bytes, in 40 MB of address space.
  std::string item = "01-01\r\nA huge item\r\n";
  // The item stays within the reader's own limits, 1,000 body lines with the end mark and 32,766
  // bytes a line, so that memory is what runs out. Its text comes to almost 32 million bytes.
  for (int line = 0; line < 999; ++line) item += std::string(32000, 'x') + "\r\n";
  directory_.Write("TIDING.TXT", Items(3) + item + "/***/\r\n");
  ProgramResult result = RunTidingIn(directory_.Path(), {.Wrapper = {"prlimit", "--as=41943040"}});
  EXPECT_EQ(result.ExitCode, 255);
  EXPECT_EQ(Reports(result.StandardOutput), One("Out of string space"));
  // The comparison news stops after the fourth item's date line. The bulletin therefore holds the
  // three whole items and whatever is written before an item's headline and text are needed.
  EXPECT_EQ(directory_.Read("newsltr.bbs"), BulletinOf(Items(3) + "01-01\r\n"));
}

TEST_F(RealFaults, CtrlCDuringALongRunDoesNotStopIt) {
  // The regular file has to go first, because the pipe takes its name.
  std::filesystem::remove(directory_ / "TIDING.TXT");
  testing::NewsFifo news(directory_.Path());
  testing::RunningProgram program(directory_.Path(), testing::TidingCommand({}));
  // 5,000 items are 590,000 bytes, far more than the 65,536 that a Linux pipe holds by default.
  // For them to go in, the program must already be reading, so the signal arrives in the middle of
  // its work.
  ASSERT_TRUE(news.Write(Items(5000)));
  program.Signal(SIGINT);
  ASSERT_TRUE(news.Write(Items(5000)));
  // The program sees the end of its news when the pipe is closed; until then it waits for more.
  news.Close();
  ProgramResult result = program.Finish();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(directory_.Read("newsltr.bbs"), BulletinOf(Items(10000)));
}

TEST_F(RealFaults, AStandardOutputClosedEarlyCostsNothing) {
  std::filesystem::remove(directory_ / "TIDING.TXT");
  testing::NewsFifo news(directory_.Path());
  testing::RunningProgram program(directory_.Path(), testing::TidingCommand({}));
  // Waiting for one byte makes sure that the program has started and is writing before its output
  // is closed. The news is sent afterwards, so the items are handled with nobody reading.
  EXPECT_EQ(program.ReadOutput(1).size(), 1U);
  program.CloseOutput();  // as `tiding | head -c 1` does
  ASSERT_TRUE(news.Write(Items(40)));
  news.Close();
  EXPECT_EQ(program.Finish().ExitCode, 0);
  EXPECT_EQ(directory_.Read("newsltr.bbs"), BulletinOf(Items(40)));
}

// A system call of the program made to fail by strace, as a failing disk or a lock would.
struct Injected {
  const char* Name;
  // Which file's calls count. It goes to strace both as written here and as a full path.
  const char* File;
  const char* Call;
  const char* Error;
  // Which matching call fails, counted from 1; the others go through.
  int When;
  const char* Report;
};

void PrintTo(const Injected& injected, std::ostream* out) { *out << injected.Name; }

// The same error can mean different things in different calls: ENOSPC is "Too many files" when a
// file is opened and "Disk full" when it is written. EINVAL stands for a reason without a report
// of its own, and shows what each call falls back to: "File not found" for opening the news, "Too
// many files" for opening the bulletin, "Path/File access error" for reading and writing. A When
// of 2 or 3 on openat reaches the later openings of the bulletin within one run.
const Injected kInjected[] = {
    {"NewsMissing", "TIDING.TXT", "openat", "ENOENT", 1, "File not found"},
    {"NewsPathNotFound", "TIDING.TXT", "openat", "ENOTDIR", 1, "Path not found"},
    {"NewsNoHandleInProcess", "TIDING.TXT", "openat", "EMFILE", 1, "Too many files"},
    {"NewsNoHandleInSystem", "TIDING.TXT", "openat", "ENFILE", 1, "Too many files"},
    {"NewsAccess", "TIDING.TXT", "openat", "EACCES", 1, "Path/File access error"},
    {"NewsNotPermitted", "TIDING.TXT", "openat", "EPERM", 1, "Path/File access error"},
    {"NewsLocked", "TIDING.TXT", "openat", "EAGAIN", 1, "Permission denied"},
    {"NewsBusy", "TIDING.TXT", "openat", "EBUSY", 1, "Permission denied"},
    {"NewsTextBusy", "TIDING.TXT", "openat", "ETXTBSY", 1, "Permission denied"},
    {"NewsReadOnlyDisk", "TIDING.TXT", "openat", "EROFS", 1, "Permission denied"},
    {"NewsIoError", "TIDING.TXT", "openat", "EIO", 1, "Device I/O error"},
    {"NewsNoDevice", "TIDING.TXT", "openat", "ENXIO", 1, "Device unavailable"},
    {"NewsNoSuchDevice", "TIDING.TXT", "openat", "ENODEV", 1, "Device unavailable"},
    {"NewsNoMemory", "TIDING.TXT", "openat", "ENOMEM", 1, "Out of memory"},
    {"NewsOtherReason", "TIDING.TXT", "openat", "EINVAL", 1, "File not found"},
    {"BulletinPathNotFound", "newsltr.bbs", "openat", "ENOTDIR", 1, "Path not found"},
    {"BulletinNoHandle", "newsltr.bbs", "openat", "EMFILE", 1, "Too many files"},
    {"BulletinAccess", "newsltr.bbs", "openat", "EACCES", 1, "Path/File access error"},
    {"BulletinLocked", "newsltr.bbs", "openat", "EAGAIN", 1, "Permission denied"},
    {"BulletinReadOnlyDisk", "newsltr.bbs", "openat", "EROFS", 1, "Permission denied"},
    {"BulletinNoMemory", "newsltr.bbs", "openat", "ENOMEM", 1, "Out of memory"},
    {"BulletinIoError", "newsltr.bbs", "openat", "EIO", 1, "Device I/O error"},
    {"BulletinOtherReason", "newsltr.bbs", "openat", "EINVAL", 1, "Too many files"},
    {"CreationDirectoryFull", "newsltr.bbs", "openat", "ENOSPC", 2, "Too many files"},
    {"CreationNotFound", "newsltr.bbs", "openat", "ENOENT", 2, "File not found"},
    {"CreationRefused", "newsltr.bbs", "openat", "EACCES", 2, "Path/File access error"},
    {"CreationQuota", "newsltr.bbs", "openat", "EDQUOT", 2, "Too many files"},
    {"ReopenNotFound", "newsltr.bbs", "openat", "ENOENT", 3, "File not found"},
    {"ReadLocked", "TIDING.TXT", "read", "EAGAIN", 1, "Permission denied"},
    {"ReadAccess", "TIDING.TXT", "read", "EACCES", 1, "Path/File access error"},
    {"ReadIoError", "TIDING.TXT", "read", "EIO", 2, "Device I/O error"},
    {"ReadOtherReason", "TIDING.TXT", "read", "EINVAL", 1, "Path/File access error"},
    {"WriteNoSpace", "newsltr.bbs", "write", "ENOSPC", 2, "Disk full"},
    {"WriteQuota", "newsltr.bbs", "write", "EDQUOT", 2, "Disk full"},
    {"WriteTooBig", "newsltr.bbs", "write", "EFBIG", 2, "Disk full"},
    {"WriteLocked", "newsltr.bbs", "write", "EAGAIN", 2, "Permission denied"},
    {"WriteReadOnlyDiskMidRun", "newsltr.bbs", "write", "EROFS", 2, "Permission denied"},
    {"WriteIoError", "newsltr.bbs", "write", "EIO", 2, "Device I/O error"},
    {"WriteOtherReason", "newsltr.bbs", "write", "EINVAL", 2, "Path/File access error"},
    {"CloseIoError", "newsltr.bbs", "close", "EIO", 1, "Device I/O error"},
};

class InjectedFaults : public ::testing::TestWithParam<Injected> {
 protected:
  // Tracing a trivial command shows whether strace may trace here, which a container can forbid
  // even where strace is installed. A skip in SetUp keeps the test's body from running.
  void SetUp() override {
    if (!testing::HasCommand("strace") ||
        !CommandWorks({"strace", "-qq", "-o", "/dev/null", "true"})) {
      GTEST_SKIP() << "needs strace, and leave to trace";
    }
  }
};

TEST_P(InjectedFaults, GiveTheirReportAndKeepWhatWasWritten) {
  const Injected& injected = GetParam();
  ScratchDirectory directory;
  directory.Write("TIDING.TXT", Items(40));
  std::string path = (directory / injected.File).string();
  ProgramResult result =
      RunTidingIn(directory.Path(),
                  // The name as the program passes it to open, and the path that its descriptor
                  // leads to. LeakSanitizer, where the program has it, cannot work under a tracer.
                  {.Wrapper = {"env", "ASAN_OPTIONS=detect_leaks=0", "strace", "-f", "-qq", "-o",
                               "/dev/null", "-P", injected.File, "-P", path, "-e",
                               std::string("trace=") + injected.Call, "-e",
                               std::string("inject=") + injected.Call + ":error=" + injected.Error +
                                   ":when=" + std::to_string(injected.When)}});
  EXPECT_EQ(result.ExitCode, 255);
  EXPECT_EQ(Reports(result.StandardOutput), One(injected.Report)) << result.StandardOutput;
  // The conversion to std::string compares the text; two const char pointers would be compared by
  // address.
  if (injected.Call == std::string("write")) {
    // The first block went to the disk, the failing one did not, and none was written twice.
    EXPECT_EQ(directory.Read("newsltr.bbs"), BulletinOf(Items(40)).substr(0, 512));
  }
  if (injected.Call == std::string("read")) {
    std::vector<std::string> lines = testing::SplitCrLf(directory.Read("newsltr.bbs"));
    // A bulletin has one line more than seven for each item, so 1, 8 or 15 lines pass and an item
    // cut short leaves a remainder. A first read that fails may leave no items at all.
    EXPECT_EQ((lines.size() - 1) % 7, 0U) << "whole items after the header";
  }
}

INSTANTIATE_TEST_SUITE_P(RealFaults, InjectedFaults, ::testing::ValuesIn(kInjected),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tiding
