// The manual page names every failure the program can report, and the limits a sysop meets.
#include <gtest/gtest.h>

#include "check/check_options.h"
#include "run/error_stop.h"
#include "support/source_tree.h"

namespace tiding {
namespace {

TEST(ManualPage, NamesEveryFailureTextAndTheLimits) {
  std::string page = testing::ReadFile(testing::SourceFile("docs/tiding.1.in"));
  // Goes through the program's own table, so a text added or reworded there fails here until the
  // page has it word for word.
  for (const auto& [code, text] : kErrorTexts) {
    EXPECT_NE(page.find(text), std::string::npos) << "the page does not name \"" << text << "\"";
  }
  // The page is searched as roff source, where the hyphens of an option are written \-, so the
  // words must be given in that form.
  for (const char* words : {"32,766", "32,767", "1,000", "Hit any key to return to system",
                            "tiding \\-\\-help", "255"}) {
    EXPECT_NE(page.find(words), std::string::npos) << words;
  }
}

TEST(ManualPage, EveryProgramHasOne) {
  for (const char* program : {"tiding", "tiding-check", "tiding-show"}) {
    std::string page =
        testing::ReadFile(testing::SourceFile("docs/" + std::string(program) + ".1.in"));
    for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH EXIT STATUS"}) {
      EXPECT_NE(page.find(section), std::string::npos) << program << ": " << section;
    }
  }
}

TEST(ManualPage, OfTheCheckerNamesEveryCode) {
  std::string page = testing::ReadFile(testing::SourceFile("docs/tiding-check.1.in"));
  for (const auto* codes : {&check::kWarningCodes, &check::kErrorCodes}) {
    for (const std::string& code : *codes) {
      // The whole macro line is sought, up to its line end, so that a code is not found merely as
      // the beginning of a longer one or in running text.
      EXPECT_NE(page.find(".B " + code + "\n"), std::string::npos) << code;
    }
  }
}

}  // namespace
}  // namespace tiding
