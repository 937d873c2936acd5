// The manual page names every failure the program can report, and the limits a sysop meets.
#include <gtest/gtest.h>

#include "run/error_stop.h"
#include "support/source_tree.h"

namespace tiding {
namespace {

TEST(ManualPage, NamesEveryFailureTextAndTheLimits) {
  std::string page = testing::ReadFile(testing::SourceFile("docs/tiding.1.in"));
  for (const auto& [code, text] : kErrorTexts) {
    EXPECT_NE(page.find(text), std::string::npos) << "the page does not name \"" << text << "\"";
  }
  for (const char* words : {"32,766", "32,767", "1,000", "Hit any key to return to system",
                            "tiding \\-\\-help", "255"}) {
    EXPECT_NE(page.find(words), std::string::npos) << words;
  }
}

}  // namespace
}  // namespace tiding
