// tiding-check --fix and tiding-show -o, the built programs, on files that are more than their
// bytes: another user's, with an access list or attributes, setuid, with two names, reached
// through links that the running user or someone else made, or no file at all. Each row says
// what the program does and what the files are afterwards: owner, group, mode, names, access
// list and attributes. The rows run as root, some of them as another user too (setpriv); where
// the machine does not offer that they skip, but not in continuous integration.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tiding {
namespace {

using testing::ProgramResult;
using testing::RunCommandIn;
using testing::ScratchDirectory;

// The companion programs are looked for in the folder that holds the tiding program. A path turns
// into a std::string by itself only where paths are made of char, as on POSIX.
std::string Check() { return testing::TidingProgram().parent_path() / "tiding-check"; }
std::string Show() { return testing::TidingProgram().parent_path() / "tiding-show"; }

// A news file with a tab for --fix to mend.
const std::string kNews = "01-02-2027\r\nNews\r\na\tb\r\n/***/\r\n";
// The tab after "a" stands in the second column and is filled up to the next multiple of eight:
// one letter and seven spaces make eight columns, and "b" follows in the ninth. The CR LF line
// ends stay.
const std::string kMended = "01-02-2027\r\nNews\r\na       b\r\n/***/\r\n";

// Just the exact word "true" counts, so with CI=1 the rows still skip. The null test must come
// first, since a string_view may not be made from a null pointer.
bool InContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

// What the machine lacks for these rows; empty when it has all.
std::string Missing() {
  // The first lack found is the one named, and the user id is looked at before the commands. Root
  // is needed to give files to other users in Setup and to change user with setpriv.
  if (::geteuid() != 0) return "needs root";
  for (const char* command : {"setfacl", "getfacl", "setfattr", "getfattr", "setpriv"}) {
    if (!testing::HasCommand(command)) return std::string("needs ") + command;
  }
  return {};
}

// A null pointer, so that the test can tell root's rows by comparing pointers; a row must use this
// constant and not a string such as "0".
constexpr const char* kRoot = nullptr;
// Text rather than a number, because it is pasted into the options of setpriv, as user and as
// group. The expected output calls these ids nobody and nogroup, so the machine's user and group
// lists must name them so.
constexpr const char* kNobody = "65534";

// The rows fill these fields by position, so a field added or moved here has to be added or moved
// in each row of kRows too.
struct IdentityRow {
  // It becomes the last part of the test's name, so it must be unique among the rows and hold only
  // letters, digits and underscores, as GoogleTest demands.
  const char* Name;
  // Run by sh as root in the scratch directory, which holds news (kNews) and page.bbs.
  const char* Setup;
  // As root (kRoot), or as another user: kNobody, 65534:65534.
  const char* AsUser;
  // Never empty, since the test looks at the first one. The word "LONG" stands for the name of 250
  // bytes that the row's Setup makes.
  std::vector<std::string> Arguments;  // for tiding-check; "show" first for tiding-show
  // It also picks the last check of a tiding-check row: after 0 the news must read kMended, after
  // any other value it must still read kNews.
  int Exit;
  const char* Says;  // standard error, whole
  // Run by sh afterwards; its output is compared with Shows.
  const char* Look;
  // Compared byte for byte, blank lines included. Names sort by byte value, capitals first:
  // TIDING.TXT comes before board. With an access list, the group digit that stat prints is the
  // mask: mode 640 with u:daemon:rw added gives the mask rw-, and so 660, while the entry
  // group::r-- stays.
  const char* Shows;
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// IdentityRow. Without it a row would be printed as raw bytes.
void PrintTo(const IdentityRow& row, std::ostream* out) { *out << row.Name; }

// The owner, group, mode and number of names of each file named, its access list and its
// extended attributes, and then every name in the folder.
#define STATE(files)                                                                            \
  "for f in " files                                                                             \
  "; do stat -c '%n %U:%G %a %h' \"$f\"; getfacl -cps \"$f\" 2>/dev/null; "                     \
  "getfattr -d -m '^(user|security|trusted)[.]' --absolute-names \"$f\" 2>/dev/null | grep -v " \
  "'^#' | grep . ; "                                                                            \
  "done; ls -A"

// STATE joins string literals, so its argument must be a literal, with spaces between the names.
// getfacl -s passes over a file that has no more than the plain mode entries, and the greps drop
// the header and blank lines of getfattr; a plain file therefore gives one line, that of stat. The
// listing at the end is of the scratch directory itself, so rows that work in a folder below it
// add an ls of their own.
const IdentityRow kRows[] = {
    {"AnotherUsersFileKeepsItsOwnerGroupAndMode",
     "chown 65534:65534 TIDING.TXT; chmod 640 TIDING.TXT",
     kRoot,
     {"--fix"},
     0,
     "",
     STATE("TIDING.TXT TIDING.BAK"),
     "TIDING.TXT nobody:nogroup 640 1\nTIDING.BAK nobody:nogroup 640 1\nTIDING.BAK\nTIDING.TXT\n"
     "page.bbs\n"},
    {"APrivateFileStaysPrivate",
     "chmod 600 TIDING.TXT",
     kRoot,
     {"--fix"},
     0,
     "",
     STATE("TIDING.TXT"),
     "TIDING.TXT root:root 600 1\nTIDING.BAK\nTIDING.TXT\npage.bbs\n"},
    {"AGroupFileInASetgidFolder",
     "mkdir board; chgrp 65534 board; chmod 2775 board; mv TIDING.TXT board/; "
     "chgrp 65534 board/TIDING.TXT; chmod 664 board/TIDING.TXT",
     kRoot,
     {"--fix", "board/TIDING.TXT"},
     0,
     "",
     STATE("board/TIDING.TXT") "; ls -A board",
     "board/TIDING.TXT root:nogroup 664 1\nboard\npage.bbs\nTIDING.BAK\nTIDING.TXT\n"},
    {"AnotherUsersFileIsRefusedToAUserWhoCannotGiveItsOwner",
     "mkdir board; chgrp 65534 board; chmod 2777 board; mv TIDING.TXT board/; "
     "chgrp 65534 board/TIDING.TXT; chmod 664 board/TIDING.TXT",
     kNobody,
     {"--fix", "board/TIDING.TXT"},
     2,
     "tiding-check: board/TIDING.TXT belongs to root:nogroup; run --fix as root; "
     "board/TIDING.TXT is unchanged\n",
     STATE("board/TIDING.TXT") "; ls -A board",
     "board/TIDING.TXT root:nogroup 664 1\nboard\npage.bbs\nTIDING.TXT\n"},
    {"TheOwnersFileInAGroupItIsNotAMemberOfIsRefusedWithTheGroupNamed",
     "mkdir board; chmod 777 board; mv TIDING.TXT board/; chown 65534:0 board/TIDING.TXT; "
     "chmod 664 board/TIDING.TXT",
     kNobody,
     {"--fix", "board/TIDING.TXT"},
     2,
     "tiding-check: board/TIDING.TXT belongs to nobody:root; only root, or a member of the group "
     "root, can give a new file that group; board/TIDING.TXT is unchanged\n",
     STATE("board/TIDING.TXT") "; ls -A board",
     "board/TIDING.TXT nobody:root 664 1\nboard\npage.bbs\nTIDING.TXT\n"},
    {"AnOlderBackupOfSomeoneElsesInAStickySetgidFolderLeavesNothingBehind",
     "mkdir shared; chmod 3777 shared; mv TIDING.TXT shared/; echo older > shared/TIDING.BAK; "
     "chown 65534:65534 shared/TIDING.TXT",
     kNobody,
     {"--fix", "shared/TIDING.TXT"},
     2,
     "tiding-check: cannot replace shared/TIDING.TXT: Permission denied; shared/TIDING.TXT is "
     "unchanged\n",
     "cat shared/TIDING.BAK; ls -A shared",
     "older\nTIDING.BAK\nTIDING.TXT\n"},
    {"SetuidIsRefused",
     "chmod 4755 TIDING.TXT",
     kRoot,
     {"--fix"},
     2,
     "tiding-check: TIDING.TXT is setuid; tiding-check does not rewrite it\n",
     STATE("TIDING.TXT"),
     "TIDING.TXT root:root 4755 1\nTIDING.TXT\npage.bbs\n"},
    {"SetgidIsRefused",
     "chmod 2755 TIDING.TXT",
     kRoot,
     {"--fix"},
     2,
     "tiding-check: TIDING.TXT is setgid; tiding-check does not rewrite it\n",
     STATE("TIDING.TXT"),
     "TIDING.TXT root:root 2755 1\nTIDING.TXT\npage.bbs\n"},
    {"AnAccessListIsKept",
     "chmod 640 TIDING.TXT; setfacl -m u:daemon:rw TIDING.TXT",
     kRoot,
     {"--fix"},
     0,
     "",
     STATE("TIDING.TXT"),
     "TIDING.TXT root:root 660 1\nuser::rw-\nuser:daemon:rw-\ngroup::r--\nmask::rw-\nother::---\n\n"
     "TIDING.BAK\nTIDING.TXT\npage.bbs\n"},
    {"AFoldersDefaultAccessListIsNotGivenToAFileThatHadNone",
     "mkdir board; setfacl -d -m u:daemon:rwx board; cp TIDING.TXT board/N; "
     "setfacl -b board/N; chmod 600 board/N",
     kRoot,
     {"--fix", "board/N"},
     0,
     "",
     STATE("board/N"),
     "board/N root:root 600 1\nTIDING.TXT\nboard\npage.bbs\n"},
    {"AUserAttributeIsKept",
     "setfattr -n user.note -v kept TIDING.TXT",
     kRoot,
     {"--fix"},
     0,
     "",
     STATE("TIDING.TXT"),
     "TIDING.TXT root:root 644 1\nuser.note=\"kept\"\nTIDING.BAK\nTIDING.TXT\n"
     "page.bbs\n"},
    {"ACapabilityIsRefused",
     "setfattr -n security.capability -v 0sAQAAAgAEAAAAAAAAAAAAAAAAAAA= TIDING.TXT",
     kRoot,
     {"--fix"},
     2,
     "tiding-check: TIDING.TXT carries the attribute security.capability, which tiding-check "
     "never copies; it does not rewrite it\n",
     "ls -A",
     "TIDING.TXT\npage.bbs\n"},
    {"TwoNamesAreRefused",
     "ln TIDING.TXT OTHER.TXT",
     kRoot,
     {"--fix"},
     2,
     "tiding-check: TIDING.TXT has 2 names; --fix would leave the other with the old text; "
     "--diff shows the mends\n",
     STATE("TIDING.TXT"),
     "TIDING.TXT root:root 644 2\nOTHER.TXT\nTIDING.TXT\npage.bbs\n"},
    {"TheBackupAsTheOtherNameIsMended",
     "ln TIDING.TXT TIDING.BAK",
     kRoot,
     {"--fix"},
     0,
     "",
     STATE("TIDING.TXT TIDING.BAK"),
     "TIDING.TXT root:root 644 1\nTIDING.BAK root:root 644 1\nTIDING.BAK\nTIDING.TXT\npage.bbs\n"},
    {"ALinkPlantedInAStickyFolderIsNotFollowed",
     "mkdir public; chmod 1777 public; cp TIDING.TXT secret; "
     "setpriv --reuid=65534 --regid=65534 --clear-groups ln -s ../secret public/TIDING.TXT",
     kRoot,
     {"--fix", "public/TIDING.TXT"},
     2,
     "tiding-check: public/TIDING.TXT leads through the symbolic link public/TIDING.TXT of "
     "nobody, who is neither you nor the owner of the file; tiding-check follows no link another "
     "user made; public/TIDING.TXT is unchanged\n",
     "cmp secret TIDING.TXT && ls -A . public",
     ".:\nTIDING.TXT\npage.bbs\npublic\nsecret\n\n"
     "public:\nTIDING.TXT\n"},
    {"AChainOfTheUsersOwnLinksIsFollowed",
     "mkdir real; mv TIDING.TXT real/; ln -s real/TIDING.TXT one; ln -s one TIDING.TXT",
     kRoot,
     {"--fix"},
     0,
     "",
     "readlink TIDING.TXT one; ls -A . real",
     "one\nreal/"
     "TIDING.TXT\n.:\nTIDING.TXT\none\npage.bbs\nreal\n\nreal:\nTIDING.BAK\nTIDING.TXT\n"},
    {"ALinkLoopIsRefused",
     "rm TIDING.TXT; ln -s LOOP TIDING.TXT; ln -s TIDING.TXT LOOP",
     kRoot,
     {"--fix"},
     2,
     "tiding-check: TIDING.TXT: its symbolic links lead round in a loop, to no file; TIDING.TXT "
     "is unchanged\n",
     "ls -A",
     "LOOP\nTIDING.TXT\npage.bbs\n"},
    {"AFifoIsRefusedWithoutWaiting",
     "rm TIDING.TXT; mkfifo TIDING.TXT",
     kRoot,
     {"--fix"},
     2,
     "tiding-check: TIDING.TXT is a FIFO, not a file; --fix rewrites only a file\n",
     "ls -A",
     "TIDING.TXT\npage.bbs\n"},
    {"AFolderInTheBackupsPlaceIsRefused",
     "mkdir TIDING.BAK",
     kRoot,
     {"--fix"},
     2,
     "tiding-check: TIDING.BAK is a folder, where --fix needs a file; TIDING.TXT is unchanged\n",
     "ls -A",
     "TIDING.BAK\nTIDING.TXT\npage.bbs\n"},
    {"ANameOf250Bytes",
     "n=$(printf 'N%.0s' $(seq 246)).TXT; mv TIDING.TXT $n",
     kRoot,
     {"--fix", "LONG"},
     0,
     "",
     "ls -A | awk '{ print substr($0, 1, 1) length($0) substr($0, length($0) - 3) }'",
     "N250.BAK\nN250.TXT\np8.bbs\n"},
    {"AnotherUsersPageKeepsItsOwner",
     "chown 65534:65534 page.bbs; chmod 604 page.bbs",
     kRoot,
     {"show", "TIDING.TXT", "--html", "-o", "page.bbs"},
     0,
     "",
     STATE("page.bbs"),
     "page.bbs nobody:nogroup 604 1\nTIDING.TXT\npage.bbs\n"},
    {"APageThroughAPlantedLinkIsNotWritten",
     "mkdir public; chmod 1777 public; "
     "setpriv --reuid=65534 --regid=65534 --clear-groups ln -s ../page.bbs public/page.html",
     kRoot,
     {"show", "TIDING.TXT", "--html", "-o", "public/page.html"},
     2,
     "tiding-show: public/page.html leads through the symbolic link public/page.html of nobody, "
     "who is neither you nor the owner of the file; tiding-show follows no link another user "
     "made; public/page.html is unchanged\n",
     "cat page.bbs",
     "an old page\n"},
    {"APageWithTwoNamesIsNotWritten",
     "ln page.bbs other.bbs",
     kRoot,
     {"show", "TIDING.TXT", "--html", "-o", "page.bbs"},
     2,
     "tiding-show: page.bbs has 2 names; -o would leave the other with the old page; name "
     "another file\n",
     "cat page.bbs; ls -A",
     "an old page\nTIDING.TXT\nother.bbs\npage.bbs\n"},
    {"APageOverAFolderIsRefused",
     "mkdir page.html",
     kRoot,
     {"show", "TIDING.TXT", "--html", "-o", "page.html"},
     2,
     "tiding-show: page.html is a folder, where -o needs a file; page.html is unchanged\n",
     "ls -A",
     "TIDING.TXT\npage.bbs\npage.html\n"},
};

// A skip or a fatal failure in SetUp keeps GoogleTest from running the test's body, so no Setup
// script runs on a machine that lacks something.
class ReplaceIdentity : public ::testing::TestWithParam<IdentityRow> {
 protected:
  void SetUp() override {
    std::string missing = Missing();
    if (missing.empty()) return;
    // FAIL returns from SetUp, so the skip below is not reached: in continuous integration a lack
    // turns the row red instead of passing unnoticed.
    if (InContinuousIntegration()) FAIL() << missing << ", which continuous integration has";
    GTEST_SKIP() << missing;
  }
};

// The C locale fixes the order in which ls sorts names, on which the Shows texts depend. The
// script is one argument, so its quotes reach sh as they are written.
std::vector<std::string> Shell(const std::string& script) {
  return {"env", "LC_ALL=C", "sh", "-c", script};
}

// Each row gets a fresh directory and goes through the same steps: Setup as root, the program as
// the row's user, Look as root again, and at last the text of the news file.
TEST_P(ReplaceIdentity, DoesWhatTheRowSays) {
  const IdentityRow& row = GetParam();
  ScratchDirectory directory;
  // Rows that act as nobody must be able to pass through this directory, whatever mode it was made
  // with. Those that need a sticky or setgid folder make one inside it.
  std::filesystem::permissions(directory.Path(), std::filesystem::perms::all);
  directory.Write("TIDING.TXT", kNews);
  directory.Write("page.bbs", "an old page\n");
  // Mode 644 is set outright, so that the umask of whoever runs the tests does not show in the
  // expected modes.
  std::filesystem::permissions(directory / "TIDING.TXT", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
  // A Setup that fails ends the test here, before the program could be judged on files that are
  // not what the row describes. The status of a script is that of its last command.
  ProgramResult setup = RunCommandIn(directory.Path(), Shell(row.Setup));
  ASSERT_EQ(setup.ExitCode, 0) << setup.StandardOutput;

  std::vector<std::string> arguments = row.Arguments;
  std::string program = Check();
  // "show" is a mark for this test and no argument of the program, so it is taken out of the copy
  // before the command is built.
  if (arguments.front() == "show") {
    program = Show();
    arguments.erase(arguments.begin());
  }
  std::string long_name;
  for (std::string& argument : arguments) {
    if (argument != "LONG") continue;
    // This must spell the same name as the row's printf, which writes one N for each of 246
    // numbers: 246 and the 4 bytes of ".TXT" make 250, which Look shows as N250.TXT.
    argument = std::string(246, 'N') + ".TXT";
    long_name = argument;
  }
  // A program that hangs, for instance by opening a FIFO that nobody writes to, is ended after 20
  // seconds. timeout then exits with 124, which no row expects.
  std::vector<std::string> command = {"timeout", "20"};
  if (row.AsUser != kRoot) {
    // Clearing the groups matters: a process that kept root's supplementary groups could still be
    // a member of the group root, and the row that is refused for want of that membership would
    // not test it.
    command.insert(command.end(), {"setpriv", std::string("--reuid=") + row.AsUser,
                                   std::string("--regid=") + row.AsUser, "--clear-groups"});
  }
  command.push_back(program);
  command.insert(command.end(), arguments.begin(), arguments.end());
  // Standard error alone is kept; standard output goes to a file of its own.
  std::vector<std::string> run = {"sh", "-c", "\"$@\" 2>&1 >/dev/null", "sh"};
  // The "sh" after the script is its $0, so "$@" starts at timeout and keeps each argument whole.
  // The order of the redirections counts: standard error is first sent to where standard output
  // goes, and only then is standard output sent to /dev/null. The other way round both would be
  // lost.
  run.insert(run.end(), command.begin(), command.end());
  ProgramResult result = RunCommandIn(directory.Path(), run);
  EXPECT_EQ(result.ExitCode, row.Exit) << result.StandardOutput;
  // Through the redirection above, StandardOutput holds what the program wrote to standard error.
  EXPECT_EQ(result.StandardOutput, row.Says);
  // Look runs as root even after a row for nobody, so it can read whatever is there. Its exit
  // status is not checked: where a cmp in it finds a difference, the listing after && is missing
  // and the comparison fails.
  ProgramResult look = RunCommandIn(directory.Path(), Shell(row.Look));
  EXPECT_EQ(look.StandardOutput, row.Shows);
  if (row.Exit == 0 && program == Check()) {
    // The file to read is found by where Setup put it, and a later match wins. In the row with
    // board/N, TIDING.TXT is still there but was only copied from, so board/N must take its place.
    std::string mended = long_name.empty() ? "TIDING.TXT" : long_name;
    if (directory.Holds("board/N")) mended = "board/N";
    if (directory.Holds("board/TIDING.TXT")) mended = "board/TIDING.TXT";
    if (directory.Holds("real/TIDING.TXT")) mended = "real/TIDING.TXT";
    EXPECT_EQ(directory.Read(mended), kMended);
  } else if (program == Check()) {
    for (const char* news : {"TIDING.TXT", "board/TIDING.TXT", "shared/TIDING.TXT"}) {
      // symlink_status does not follow links, so a planted link, a loop or a FIFO is passed over,
      // as is a name that does not exist. Reading a FIFO here would wait for a writer, and
      // following the loop would be an error.
      if (std::filesystem::is_regular_file(std::filesystem::symlink_status(directory / news))) {
        EXPECT_EQ(directory.Read(news), kNews) << news;
      }
    }
  }
}

// The row's name ends the test's name, as in
// Rows/ReplaceIdentity.DoesWhatTheRowSays/SetuidIsRefused, so one row can be run by a filter and
// keeps its name when rows are added before it.
INSTANTIATE_TEST_SUITE_P(Rows, ReplaceIdentity, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tiding
