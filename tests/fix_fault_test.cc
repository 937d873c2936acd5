// tiding-check --fix, the built program, under real faults: a full disk in a mount namespace, a
// folder that a user who is not root may not write, failing allocations. Each leaves the news
// file byte for byte and no new file beside it, and says what happened. Cases that need root or
// mount namespaces skip where the machine does not offer them.
#include <signal.h>  // NOLINT(modernize-deprecated-headers): SIGHUP is POSIX's
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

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

std::vector<std::string> Listing(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Check() { return testing::TidingProgram().parent_path() / "tiding-check"; }

// The command, with its standard error where its standard output goes.
std::vector<std::string> BothStreams(std::vector<std::string> command) {
  command.insert(command.begin(), {"sh", "-c", "\"$@\" 2>&1", "sh"});
  return command;
}

// The command's standard error alone; its standard output goes nowhere.
std::vector<std::string> ErrorAlone(std::vector<std::string> command) {
  command.insert(command.begin(), {"sh", "-c", "\"$@\" 2>&1 >/dev/null", "sh"});
  return command;
}

bool CommandWorks(const std::vector<std::string>& command) {
  return RunCommandIn("/", command).ExitCode == 0;
}

TEST(FixFaults, TheFileIsMendedWithItsBackup) {
  ScratchDirectory directory;
  const std::string news = TabbedNews(2);
  directory.Write("TIDING.TXT", news);
  ProgramResult result = RunCommandIn(directory.Path(), {Check(), "--fix"});
  EXPECT_EQ(result.ExitCode, 0) << result.StandardOutput;
  EXPECT_EQ(directory.Read("TIDING.BAK"), news);
  EXPECT_EQ(directory.Read("TIDING.TXT").find('\t'), std::string::npos);
  EXPECT_EQ(Listing(directory.Path()), (std::vector<std::string>{"TIDING.BAK", "TIDING.TXT"}));
}

// Through a link the file it leads to is mended, and its backup is made beside that file: the
// run says where the original went.
TEST(FixFaults, ThroughALinkTheRunSaysWhereTheBackupIs) {
  ScratchDirectory directory;
  const std::string news = TabbedNews(1);
  std::filesystem::create_directory(directory / "board");
  directory.Write("board/news.txt", news);
  std::filesystem::create_symlink("board/news.txt", directory / "TIDING.TXT");
  ProgramResult result = RunCommandIn(directory.Path(), {Check(), "--fix"});
  EXPECT_EQ(result.ExitCode, 0) << result.StandardOutput;
  EXPECT_NE(
      result.StandardOutput.find("\nmended: TIDING.TXT; the original is kept as board/news.BAK\n"),
      std::string::npos)
      << result.StandardOutput;
  EXPECT_EQ(directory.Read("board/news.BAK"), news);
  EXPECT_EQ(Listing(directory.Path()), (std::vector<std::string>{"TIDING.TXT", "board"}));

  // Where the report cannot be written, the message says the same.
  directory.Write("board/news.txt", news);
  result = RunCommandIn(directory.Path(),
                        ErrorAlone({"sh", "-c", "exec \"$0\" --fix >/dev/full", Check()}));
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardOutput.rfind("tiding-check: TIDING.TXT was mended, the original kept "
                                        "as board/news.BAK; write error: ",
                                        0),
            0u)
      << result.StandardOutput;
}

// A name of 255 bytes with a short extension is as long as a name may be: its backup's name
// would be longer. The run says so before it writes anything, and --no-backup still mends.
TEST(FixFaults, ABackupNameTooLongIsRefusedWithItsCause) {
  ScratchDirectory directory;
  const std::string news = TabbedNews(1);
  const std::string name = std::string(253, 'N') + ".T";
  directory.Write(name, news);
  ProgramResult result = RunCommandIn(directory.Path(), ErrorAlone({Check(), "--fix", name}));
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardOutput, "tiding-check: " + std::string(253, 'N') +
                                       ".BAK is too long a name for its folder; --no-backup "
                                       "mends without a backup; " +
                                       name + " is unchanged\n");
  EXPECT_EQ(directory.Read(name), news);
  EXPECT_EQ(Listing(directory.Path()), std::vector<std::string>{name});

  result = RunCommandIn(directory.Path(), {Check(), "--fix", "--no-backup", name});
  EXPECT_EQ(result.ExitCode, 0) << result.StandardOutput;
  EXPECT_EQ(directory.Read(name).find('\t'), std::string::npos);
  EXPECT_EQ(Listing(directory.Path()), std::vector<std::string>{name});
}

TEST(FixFaults, AFullDisk) {
  if (::geteuid() != 0 || !CommandWorks({"unshare", "-m", "true"})) {
    GTEST_SKIP() << "needs root and mount namespaces (unshare -m)";
  }
  ScratchDirectory directory;
  const std::string news = TabbedNews(200);  // about 44 kB, mended about 80
  directory.Write("TIDING.TXT", news);
  const std::string script =
      "mkdir disk && mount -t tmpfs -o size=64k tmpfs disk && cp TIDING.TXT disk/ && cd disk && "
      "\"$1\" --fix > ../output 2>&1; echo $? > ../status; ls -A > ../listing; "
      "cp TIDING.TXT ../after";
  ProgramResult result =
      RunCommandIn(directory.Path(), {"unshare", "-m", "sh", "-c", script, "sh", Check()});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardOutput;
  EXPECT_EQ(std::stoi(directory.Read("status")), 2);
  EXPECT_EQ(directory.Read("output"),
            "tiding-check: cannot replace TIDING.TXT: No space left on device; TIDING.TXT is "
            "unchanged\n");
  EXPECT_EQ(directory.Read("listing"), "TIDING.TXT\n") << "no new file left";
  EXPECT_EQ(directory.Read("after"), news);
}

TEST(FixFaults, AFolderTheUserMayNotWriteTo) {
  std::vector<std::string> as_another_user;
  if (::geteuid() == 0) {
    as_another_user = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    if (!CommandWorks({"setpriv", "--reuid=65534", "true"})) {
      GTEST_SKIP() << "needs setpriv to run as another user";
    }
  }
  ScratchDirectory directory;
  const std::string news = TabbedNews(2);
  std::filesystem::permissions(directory.Path(), std::filesystem::perms::all);
  std::filesystem::create_directory(directory / "board");
  directory.Write("board/TIDING.TXT", news);
  std::filesystem::permissions(directory / "board/TIDING.TXT", std::filesystem::perms::all);
  std::filesystem::permissions(directory / "board", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec |
                                                        std::filesystem::perms::others_read |
                                                        std::filesystem::perms::others_exec);
  std::vector<std::string> command = as_another_user;
  command.insert(command.end(), {Check(), "--fix", "board/TIDING.TXT"});
  ProgramResult result = RunCommandIn(directory.Path(), BothStreams(command));
  std::filesystem::permissions(directory / "board", std::filesystem::perms::owner_all);
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardOutput,
            "tiding-check: cannot replace board/TIDING.TXT: Permission denied; board/TIDING.TXT "
            "is unchanged\n");
  EXPECT_EQ(directory.Read("board/TIDING.TXT"), news);
  EXPECT_EQ(Listing(directory / "board"), std::vector<std::string>{"TIDING.TXT"});
}

// Every run with an allocation that fails either mends the file whole, with its backup, or
// leaves it byte for byte with no new file, and then says why.
TEST(FixFaults, FailingAllocations) {
  if (TIDING_SANITIZED) GTEST_SKIP() << "the sanitizers' runtime has its own allocator";
  ScratchDirectory directory;
  const std::string news = TabbedNews(3);
  auto run = [&](const std::vector<std::string>& settings) {
    std::filesystem::remove(directory / "TIDING.BAK");
    directory.Write("TIDING.TXT", news);
    std::vector<std::string> command = {"env",
                                        "LD_PRELOAD=" + std::string(TIDING_FAILING_ALLOCATION)};
    command.insert(command.end(), settings.begin(), settings.end());
    command.insert(command.end(), {Check(), "--fix"});
    return RunCommandIn(directory.Path(), BothStreams(command));
  };
  std::string count_file = (directory / "allocations").string();
  ASSERT_EQ(run({"ALLOCATION_COUNT_FILE=" + count_file}).ExitCode, 0);
  long count = std::stol(directory.Read("allocations"));
  std::filesystem::remove(directory / "allocations");
  const std::string mended = directory.Read("TIDING.TXT");
  ASSERT_NE(mended, news);
  int unchanged = 0;
  for (long nth = 1; nth <= count; nth += std::max(1L, count / 400)) {
    for (bool and_after : {false, true}) {
      std::vector<std::string> settings = {"FAIL_ALLOCATION=" + std::to_string(nth)};
      if (and_after) settings.emplace_back("FAIL_ALLOCATION_AND_AFTER=1");
      ProgramResult result = run(settings);
      std::string what = "allocation " + std::to_string(nth) + (and_after ? " and after" : "") +
                         " of " + std::to_string(count) + ": " + result.StandardOutput;
      std::string now = directory.Read("TIDING.TXT");
      if (now == mended) {
        EXPECT_EQ(directory.Read("TIDING.BAK"), news) << what;
        // Trouble after the mend says that it was made; a check that ran out of memory says
        // so in its findings, after the line that says the file was mended.
        if (result.ExitCode == 2) {
          EXPECT_NE(result.StandardOutput.find(
                        "tiding-check: TIDING.TXT was mended, the original kept as TIDING.BAK; "),
                    std::string::npos)
              << what;
        }
        EXPECT_EQ(Listing(directory.Path()), (std::vector<std::string>{"TIDING.BAK", "TIDING.TXT"}))
            << what;
        continue;
      }
      ++unchanged;
      EXPECT_EQ(now, news) << what;
      EXPECT_EQ(Listing(directory.Path()), std::vector<std::string>{"TIDING.TXT"}) << what;
      EXPECT_NE(result.ExitCode, 0) << what;
      EXPECT_FALSE(result.StandardOutput.empty()) << what;
    }
  }
  EXPECT_GT(unchanged, 0) << "some allocation failed";
}

TEST(FixFaults, AReportThatCannotBeWrittenSaysTheFileWasMended) {
  ScratchDirectory directory;
  const std::string news = TabbedNews(2);
  directory.Write("TIDING.TXT", news);
  ProgramResult result =
      RunCommandIn(directory.Path(), {"sh", "-c", "\"$1\" --fix 2>&1 >/dev/full", "sh", Check()});
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardOutput,
            "tiding-check: TIDING.TXT was mended, the original kept as TIDING.BAK; write error: No "
            "space left on device\n");
  EXPECT_EQ(directory.Read("TIDING.BAK"), news);
  EXPECT_EQ(directory.Read("TIDING.TXT").find('\t'), std::string::npos);
  EXPECT_EQ(Listing(directory.Path()), (std::vector<std::string>{"TIDING.BAK", "TIDING.TXT"}));
}

// Every call of a kind after the original has become the backup fails, as a disk or the system
// might fail them: the file is mended all the same, and the message says so.
struct AfterTheReplacement {
  const char* Call;
  const char* Error;
};

class FixFaultsAfterTheReplacement : public ::testing::TestWithParam<AfterTheReplacement> {};

TEST_P(FixFaultsAfterTheReplacement, SayThatTheFileWasMended) {
  if (!testing::HasCommand("strace") ||
      !CommandWorks({"strace", "-qq", "-o", "/dev/null", "true"})) {
    GTEST_SKIP() << "needs strace, and leave to trace";
  }
  const AfterTheReplacement& step = GetParam();
  ScratchDirectory directory;
  const std::string news = TabbedNews(2);
  directory.Write("TIDING.TXT", news);
  std::string trace = (directory / "trace").string();
  ASSERT_EQ(RunCommandIn(directory.Path(),
                         {"env", "ASAN_OPTIONS=detect_leaks=0", "strace", "-qq", "-o", trace, "-e",
                          std::string("trace=rename,") + step.Call, Check(), "--fix"})
                .ExitCode,
            0);
  // The calls up to the backup's rename, the last step of the replacement.
  int before = 0;
  std::istringstream lines(directory.Read("trace"));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("rename(")) break;
    if (line.starts_with(std::string(step.Call) + "(")) ++before;
  }
  std::filesystem::remove(trace);
  std::filesystem::remove(directory / "TIDING.BAK");
  directory.Write("TIDING.TXT", news);
  ProgramResult result = RunCommandIn(
      directory.Path(), ErrorAlone({"env", "ASAN_OPTIONS=detect_leaks=0", "strace", "-qq", "-o",
                                    "/dev/null", "-e", std::string("trace=") + step.Call, "-e",
                                    std::string("inject=") + step.Call + ":error=" + step.Error +
                                        ":when=" + std::to_string(before + 1) + "+",
                                    Check(), "--fix"}));
  // The report comes from the check of the mended bytes as they were written: nothing is read
  // after the replacement, so no such call fails it.
  EXPECT_EQ(result.ExitCode, 0) << result.StandardOutput;
  EXPECT_EQ(result.StandardOutput, "");
  EXPECT_EQ(directory.Read("TIDING.BAK"), news);
  EXPECT_EQ(directory.Read("TIDING.TXT").find('\t'), std::string::npos);
  EXPECT_EQ(Listing(directory.Path()), (std::vector<std::string>{"TIDING.BAK", "TIDING.TXT"}));
}

const AfterTheReplacement kAfterTheReplacement[] = {
    {"read", "EIO"}, {"openat", "EMFILE"}, {"newfstatat", "EIO"}};

INSTANTIATE_TEST_SUITE_P(FixFaults, FixFaultsAfterTheReplacement,
                         ::testing::ValuesIn(kAfterTheReplacement),
                         [](const auto& info) { return std::string(info.param.Call); });

// Three runs at once on one file, again and again: one mends it, the others find it held or
// changed, or already mended; the original is always TIDING.TXT or TIDING.BAK, and nothing else
// is left.
TEST(FixFaults, ThreeRunsAtOnce) {
  ScratchDirectory directory;
  const std::string news = TabbedNews(20);
  for (int trial = 0; trial < 100; ++trial) {
    std::filesystem::remove(directory / "TIDING.BAK");
    directory.Write("TIDING.TXT", news);
    std::vector<std::unique_ptr<testing::RunningProgram>> runs;
    runs.reserve(3);
    for (int run = 0; run < 3; ++run) {
      runs.push_back(std::make_unique<testing::RunningProgram>(directory.Path(),
                                                               BothStreams({Check(), "--fix"})));
    }
    int mended = 0;
    for (auto& run : runs) {
      ProgramResult result = run->Finish();
      std::string what = "trial " + std::to_string(trial) + ": " + result.StandardOutput;
      if (result.StandardOutput.find("mended: TIDING.TXT") != std::string::npos) {
        ++mended;
        EXPECT_EQ(result.ExitCode, 0) << what;
        continue;
      }
      bool nothing_to_mend = result.StandardOutput.starts_with(
          "TIDING.TXT: nothing that --fix mends; the file is left as it is\n");
      bool held =
          result.StandardOutput == "tiding-check: another tiding-check is mending TIDING.TXT\n";
      bool changed = result.StandardOutput.ends_with("; TIDING.TXT is left as it is now\n");
      EXPECT_TRUE(nothing_to_mend || held || changed) << what;
      EXPECT_EQ(result.ExitCode, nothing_to_mend ? 0 : 2) << what;
    }
    std::string what = "trial " + std::to_string(trial);
    EXPECT_EQ(mended, 1) << what;
    EXPECT_EQ(directory.Read("TIDING.BAK"), news) << what;
    EXPECT_EQ(directory.Read("TIDING.TXT").find('\t'), std::string::npos) << what;
    EXPECT_EQ(Listing(directory.Path()), (std::vector<std::string>{"TIDING.BAK", "TIDING.TXT"}))
        << what;
  }
}

TEST(FixFaults, ASecondRunWhileOneHoldsTheFile) {
  if (!testing::HasCommand("flock")) GTEST_SKIP() << "needs flock";
  ScratchDirectory directory;
  const std::string news = TabbedNews(2);
  directory.Write("TIDING.TXT", news);
  // flock(1) takes the lock a run of tiding-check takes, and holds it while it runs.
  ProgramResult result = RunCommandIn(
      directory.Path(), BothStreams({"flock", "TIDING.TXT", Check(), "--fix", "TIDING.TXT"}));
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardOutput, "tiding-check: another tiding-check is mending TIDING.TXT\n");
  EXPECT_EQ(directory.Read("TIDING.TXT"), news);
  EXPECT_EQ(Listing(directory.Path()), std::vector<std::string>{"TIDING.TXT"});
}

// A signal that ends a run while it mends a large file, before the new file is written and while
// it is: the run cleans up and then ends as the signal ends it, leaving the news file as it was,
// the older backup, and nothing else.
struct SignalPoint {
  const char* Name;
  int Signal;
  bool WhileWriting;  // else as soon as the run has started
};

void PrintTo(const SignalPoint& point, std::ostream* out) { *out << point.Name; }

class FixSignals : public ::testing::TestWithParam<SignalPoint> {};

TEST_P(FixSignals, LeaveTheOriginalAndNothingElse) {
  const SignalPoint& point = GetParam();
  ScratchDirectory directory;
  // About 10 MB, mended 27: the new file takes a while to write.
  const std::string news = TabbedNews(90'000);
  directory.Write("TIDING.TXT", news);
  directory.Write("TIDING.BAK", "an older backup");
  testing::RunningProgram run(directory.Path(), {Check(), "--fix"});
  if (point.WhileWriting) {
    ASSERT_TRUE(testing::Eventually([&] {
      return std::ranges::any_of(Listing(directory.Path()), [&](const std::string& name) {
        return name.ends_with(".new") && std::filesystem::file_size(directory / name) > 0;
      });
    }));
  }
  run.Signal(point.Signal);
  ProgramResult result = run.Finish();
  EXPECT_EQ(result.EndedBySignal, point.Signal) << result.StandardOutput;
  EXPECT_EQ(result.StandardOutput, "");
  EXPECT_TRUE(directory.Read("TIDING.TXT") == news) << "the news file as it was";
  EXPECT_EQ(directory.Read("TIDING.BAK"), "an older backup");
  EXPECT_EQ(Listing(directory.Path()), (std::vector<std::string>{"TIDING.BAK", "TIDING.TXT"}));
}

const SignalPoint kSignalPoints[] = {
    {"InterruptAtTheStart", SIGINT, false},  {"InterruptWhileWriting", SIGINT, true},
    {"TerminateAtTheStart", SIGTERM, false}, {"TerminateWhileWriting", SIGTERM, true},
    {"HangUpWhileWriting", SIGHUP, true},
};

INSTANTIATE_TEST_SUITE_P(FixFaults, FixSignals, ::testing::ValuesIn(kSignalPoints),
                         [](const auto& info) { return std::string(info.param.Name); });

// The Windows build under wine, with the news file held open the way a board holds it: others may
// read it, not write or delete it.
TEST(FixFaults, AFileHeldOpenByAnotherProgramUnderWine) {
  testing::BuiltProgram check = testing::WindowsCompanion("tiding-check");
  if (!check.Missing.empty()) GTEST_SKIP() << check.Missing;
  if (!std::filesystem::exists(TIDING_WINDOWS_HOLD_FILE)) GTEST_SKIP() << "no hold_file.exe";
  ScratchDirectory directory;
  const std::string news = TabbedNews(2);
  directory.Write("TIDING.TXT", news);
  testing::RunningProgram holder(directory.Path(), {TIDING_WINE_RUN, TIDING_WINDOWS_HOLD_FILE,
                                                    "TIDING.TXT", "held", "release"});
  ASSERT_TRUE(testing::Eventually([&] { return directory.Holds("held"); }));
  std::vector<std::string> command = check.Command;
  command.emplace_back("--fix");
  ProgramResult result = RunCommandIn(directory.Path(), BothStreams(command));
  directory.Write("release", "");
  EXPECT_EQ(holder.Finish().ExitCode, 0);
  std::filesystem::remove(directory / "held");
  std::filesystem::remove(directory / "release");
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardOutput,
            "tiding-check: cannot replace TIDING.TXT: In use by another program; TIDING.TXT is "
            "unchanged\r\n");
  EXPECT_EQ(directory.Read("TIDING.TXT"), news);
  EXPECT_EQ(Listing(directory.Path()), std::vector<std::string>{"TIDING.TXT"}) << "no new file";
}

}  // namespace
}  // namespace tiding
