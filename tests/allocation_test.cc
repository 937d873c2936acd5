// Every memory allocation of a run made to fail, one at a time, under the built program: the run
// either gets through or ends through the error stop, with one report line and exit code 255,
// and never by a signal. A second sweep makes every allocation from the Nth on fail, so the stop
// itself must get by without memory.
#include <gtest/gtest.h>

#include "support/reports.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/styles.h"

namespace tiding {
namespace {

using testing::ProgramResult;
using testing::ScratchDirectory;
using testing::Style;

struct NewsCase {
  std::string Name;
  std::string News;
};

std::string LargeItem() {
  std::string item = "01-02-2027\r\nOne item of nearly a thousand long lines\r\n";
  for (int line = 0; line < 990; ++line)
    item += std::string(300, static_cast<char>('a' + line % 26)) + "\r\n";
  return item + "/***/\r\n";
}

std::vector<NewsCase> NewsCases() {
  return {{"the example", testing::ReadFile(testing::SourceFile("examples/TIDING.TXT"))},
          {"a large item", LargeItem()}};
}

class AllocationFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (TIDING_SANITIZED) GTEST_SKIP() << "the sanitizers' runtime has its own allocator";
  }

  ProgramResult Run(const Style& style, const std::string& news,
                    const std::vector<std::string>& settings) {
    directory_.Write("TIDING.TXT", news);
    std::vector<std::string> wrapper = {"env",
                                        "LD_PRELOAD=" + std::string(TIDING_FAILING_ALLOCATION)};
    wrapper.insert(wrapper.end(), settings.begin(), settings.end());
    return testing::RunTidingIn(directory_.Path(),
                                {.Arguments = style.Arguments, .Wrapper = wrapper});
  }

  long CountAllocations(const Style& style, const std::string& news) {
    std::string count_file = (directory_ / "allocations").string();
    ProgramResult result = Run(style, news, {"ALLOCATION_COUNT_FILE=" + count_file});
    EXPECT_EQ(result.ExitCode, 0);
    return std::stol(directory_.Read("allocations"));
  }

  // Every run ends of itself with 0, or with 255 and exactly one report.
  void Sweep(const Style& style, const NewsCase& news, long first, bool and_after) {
    long count = CountAllocations(style, news.News);
    ASSERT_GT(count, 0);
    for (long nth = first; nth <= count; ++nth) {
      std::vector<std::string> settings = {"FAIL_ALLOCATION=" + std::to_string(nth)};
      if (and_after) settings.emplace_back("FAIL_ALLOCATION_AND_AFTER=1");
      ProgramResult result = Run(style, news.News, settings);
      std::string what = style.Name + ", " + news.Name + ", allocation " + std::to_string(nth) +
                         (and_after ? " and after" : "") + " of " + std::to_string(count);
      ASSERT_TRUE(result.ExitCode == 0 || result.ExitCode == 255)
          << what << ": exit " << result.ExitCode << "\n"
          << result.StandardOutput;
      EXPECT_EQ(testing::ReportTexts(result.StandardOutput).size(),
                result.ExitCode == 255 ? 1U : 0U)
          << what << "\n"
          << result.StandardOutput;
    }
  }

  ScratchDirectory directory_;
};

TEST_F(AllocationFailures, OneFailedAllocationNeverEndsTheProgramBySignal) {
  for (const Style& style : testing::kStyles) {
    for (const NewsCase& news : NewsCases()) Sweep(style, news, 1, false);
  }
}

TEST_F(AllocationFailures, TheStopWorksWhenNoMemoryIsLeft) {
  // From the second allocation on: the first is the C++ runtime's own reserve for exceptions,
  // made before the program starts; with it gone and no memory at all, nothing can be thrown.
  for (const Style& style : testing::kStyles) {
    for (const NewsCase& news : NewsCases()) Sweep(style, news, 2, true);
  }
}

TEST_F(AllocationFailures, ARunThatLosesItsMemoryReportsTheRowThatFitsAtItsAddress) {
  // In the ANSI style, the command line's words first; then the news file's record, the
  // bulletin's record, and the items' texts.
  std::string news = testing::ReadFile(testing::SourceFile("examples/TIDING.TXT"));
  const std::vector<std::string> file_records = {"Out of memory at 2000:0010",
                                                 "Out of memory at 5000:0010",
                                                 "Out of string space at 2000:0070"};
  for (const Style& style : testing::kStyles) {
    long count = CountAllocations(style, news);
    std::vector<std::string> reports;
    for (long nth = 2; nth <= count; ++nth) {
      ProgramResult result = Run(style, news, {"FAIL_ALLOCATION=" + std::to_string(nth)});
      for (const testing::Report& report : testing::ReportsIn(result.StandardOutput)) {
        std::string shown = report.Text + " at " + report.Address;
        if (reports.empty() || reports.back() != shown) reports.push_back(shown);
      }
    }
    std::vector<std::string> expected = file_records;
    if (!style.Arguments.empty()) {
      expected.insert(expected.begin(), "Out of string space at 1000:0010");
    }
    EXPECT_EQ(reports, expected) << style.Name;
  }
}

}  // namespace
}  // namespace tiding
