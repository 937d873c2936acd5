// The manual page names every failure the program can report, and the limits a sysop meets.
#include <gtest/gtest.h>

#include "check/check_options.h"
#include "run/error_stop.h"
#include "support/source_tree.h"

namespace tiding {
namespace {

// Searches the page's source and not its formatted text, so a failure text must stand there
// unbroken on one line, spelled as in kErrorTexts.
TEST(ManualPage, NamesEveryFailureTextAndTheLimits) {
  std::string page = testing::ReadFile(testing::SourceFile("docs/tiding.1.in"));
  for (const auto& [code, text] : kErrorTexts) {
    EXPECT_NE(page.find(text), std::string::npos) << "the page does not name \"" << text << "\"";
  }
  // In roff source "\-" is a minus sign, so the page must write the option as "tiding \-\-help"; a
  // plain "--help" would not be found.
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

// What one host's users alone meet stands in the paragraphs marked for that host, which the other
// host's page leaves out.
TEST(ManualPage, SaysWhatOneHostHasOnlyInThatHostsParagraphs) {
  // Words that may stand only in the named host's paragraphs. The names must match what follows
  // ".\" if " in the pages.
  const std::vector<std::pair<std::string, std::vector<std::string>>> host_words = {
      {"windows",
       {".SH ON WINDOWS", "TIDING_CONSOLE_ATTRIBUTES", "chcp", "C:\\e", "errorlevel",
        "Ctrl-Break"}},
      {"posix", {"/bbs/", "cron"}},
  };
  for (const char* program : {"tiding", "tiding-check", "tiding-show"}) {
    std::string page =
        testing::ReadFile(testing::SourceFile("docs/" + std::string(program) + ".1.in"));
    std::string host;
    std::size_t number = 0;
    // Goes line by line; text after the last LF is not looked at.
    for (std::size_t start = 0, end; (end = page.find('\n', start)) != std::string::npos;
         start = end + 1) {
      std::string line = page.substr(start, end - start);
      ++number;
      // The prefix is 7 characters long, so ".\" if windows" leaves "windows". The host holds
      // until the end line; a second "if" before that replaces it.
      if (line.starts_with(".\\\" if ")) {
        host = line.substr(7);
        continue;
      }
      if (line == ".\\\" end if") {
        host.clear();
        continue;
      }
      for (const auto& [words_host, words] : host_words) {
        // Inside a host's paragraphs only its own words are allowed, and the other host's are
        // still looked for. Outside, host is empty and both lists apply.
        if (host == words_host) continue;
        for (const std::string& word : words) {
          EXPECT_EQ(line.find(word), std::string::npos)
              << program << ".1.in:" << number << " says \"" << word << "\" outside the "
              << words_host << " paragraphs: " << line;
        }
      }
    }
  }
}

TEST(ManualPage, OfTheCheckerNamesEveryCode) {
  std::string page = testing::ReadFile(testing::SourceFile("docs/tiding-check.1.in"));
  for (const auto* codes : {&check::kWarningCodes, &check::kErrorCodes}) {
    for (const std::string& code : *codes) {
      // The LF in the search keeps a code from being found as the beginning of a longer one.
      EXPECT_NE(page.find(".B " + code + "\n"), std::string::npos) << code;
    }
  }
}

}  // namespace
}  // namespace tiding
