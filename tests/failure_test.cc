/*
 * Checks that a failure's location identifies the call that raised it. The code unit comes from
 * the source file's name alone, and the rest of the location tells apart calls within one file.
 */
#include "base/failure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/failure_of.h"
#include "support/source_tree.h"

namespace tiding {
namespace {

TEST(ErrorLocation, EverySourceFileHasItsOwnCodeUnit) {
  std::map<std::uint16_t, std::string> units;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(testing::SourceFile("src"))) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    // emplace keeps the earlier entry on a clash, so the message can name both files.
    auto [where, added] = units.emplace(CodeUnitOf(name), name);
    EXPECT_TRUE(added) << name << " shares its code unit with " << where->second;
  }
  // Guards against passing on an empty or wrong directory.
  EXPECT_GT(units.size(), 20U);
}

TEST(ErrorLocation, DoesNotDependOnWhereTheSourcesAre) {
  EXPECT_EQ(CodeUnitOf("/home/a/tiding/src/news/news_reader.cc"), CodeUnitOf("news_reader.cc"));
  EXPECT_EQ(CodeUnitOf("C:\\tiding\\src\\news\\news_reader.cc"), CodeUnitOf("news_reader.cc"));
}

// Fail throws, so 1 reaches only the first call and 2 only the second. Keep them as two calls on
// separate lines.
std::optional<Failure> FailHere(int line) {
  return testing::FailureOf([line] {
    if (line == 1) Fail(ErrorCode::kDiskFull);
    Fail(ErrorCode::kDiskFull);
  });
}

TEST(ErrorLocation, TheSameCallGivesTheSameLocationAndOtherCallsOthers) {
  EXPECT_EQ(FailHere(1)->Where(), FailHere(1)->Where());
  EXPECT_NE(FailHere(1)->Where(), FailHere(2)->Where());
  EXPECT_EQ(FailHere(1)->Where().CodeUnit, CodeUnitOf(__FILE__));
}

}  // namespace
}  // namespace tiding
