/*
 * Checks how a failure ends a run: the text that FailureReport builds and the steps ErrorStop
 * takes. Each ErrorStop test hands over a Failure, a MemoryHost and a list of closing actions,
 * then reads the effects back from the host. The report is printed first, the closing actions run
 * in list order, and a key is asked for only at a console.
 */
#include "run/error_stop.h"

#include <gtest/gtest.h>

#include "support/memory_host.h"

namespace tiding {
namespace {

using testing::MemoryHost;

// The high 16 bits are printed before the colon and the low 16 after it, so this reads 1A2B:0042.
const auto kWhere = static_cast<Address>(0x1A2B0042);
const FailureCause kEndsInsideItem = {.What = Cause::kNewsEndsInsideItem};

TEST(FailureReport, HasTheFixedForm) {
  EXPECT_EQ(FailureReport(ErrorCode::kFileNotFound, kWhere).View(),
            "\r\nFile not found in module TIDING   at address 1A2B:0042\r\n");
  // Both halves keep four upper-case hexadecimal digits: 0x000FBEEF becomes 000F:BEEF, leading
  // zeros included.
  EXPECT_EQ(FailureReport(ErrorCode::kPathFileAccessError, static_cast<Address>(0x000FBEEF)).View(),
            "\r\nPath/File access error in module TIDING   at address 000F:BEEF\r\n");
}

TEST(ErrorStop, ReportsClosesEveryFileAndEndsWith255) {
  MemoryHost host;
  // Ignored first, so that the check below shows ErrorStop giving the break keys back.
  host.IgnoreBreakKeys();
  std::vector<std::string> closed;
  int code =
      ErrorStop(Failure(kEndsInsideItem, kWhere), host,
                {[&] { closed.emplace_back("bulletin"); }, [&] { closed.emplace_back("news"); }});
  EXPECT_EQ(code, 255);
  EXPECT_EQ(host.StandardOutput,
            "\r\nInput past end of file in module TIDING   at address 1A2B:0042\r\n");
  EXPECT_EQ(closed, (std::vector<std::string>{"bulletin", "news"}));
  EXPECT_FALSE(host.BreakKeysIgnored);
  EXPECT_EQ(host.Display.KeysRead(), 0);
}

// The first closing action throws. Its failure gets a report of its own, printed with the original
// address instead of its Address::kNone, and the second action must still run, or the news file
// would stay open.
TEST(ErrorStop, AFailureWhileClosingGivesAFurtherLineWithTheFirstLocation) {
  MemoryHost host;
  bool news_closed = false;
  ErrorStop(Failure(kEndsInsideItem, kWhere), host,
            {[] { Fail(HostFault(FileOperation::kWrite, Fault::kDiskTookLess), Address::kNone); },
             [&] { news_closed = true; }});
  EXPECT_EQ(host.StandardOutput,
            "\r\nInput past end of file in module TIDING   at address 1A2B:0042\r\n"
            "\r\nDisk full in module TIDING   at address 1A2B:0042\r\n");
  EXPECT_TRUE(news_closed);
}

TEST(ErrorStop, AsksForAKeyOnlyWhenInputAndOutputAreBothTheConsole) {
  struct Case {
    bool InputIsConsole;
    bool OutputIsConsole;
    bool Prompts;
  };
  for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false},
                 Case{false, false, false}}) {
    MemoryHost host;
    host.InputIsConsole = c.InputIsConsole;
    host.OutputIsConsole = c.OutputIsConsole;
    ErrorStop(Failure(HostFault(FileOperation::kOpenForReading, Fault::kNoSuchFile), kWhere), host,
              {});
    // Copied in this statement because the report that View() looks into is a temporary.
    std::string report(FailureReport(ErrorCode::kFileNotFound, kWhere).View());
    EXPECT_EQ(host.StandardOutput,
              c.Prompts ? report + "\r\nHit any key to return to system\r\n" : report);
    EXPECT_EQ(host.Display.KeysRead(), c.Prompts ? 1 : 0);
    // Keys typed before the prompt, and while it pauses, are discarded before the key is read;
    // the pause takes no test's time.
    const std::vector<std::string> prompted = {"pause", "discard", "read", "discard"};
    EXPECT_EQ(host.Display.KeyboardEvents, c.Prompts ? prompted : std::vector<std::string>());
  }
}

}  // namespace
}  // namespace tiding
