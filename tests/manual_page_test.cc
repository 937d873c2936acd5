// The manual page names every failure the program can report, and the limits a sysop meets.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "check/finding_code.h"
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
    for (std::size_t start = 0, end; (end = page.find('\n', start)) != std::string::npos;
         start = end + 1) {
      std::string line = page.substr(start, end - start);
      ++number;
      if (line.starts_with(".\\\" if ")) {
        host = line.substr(7);
        continue;
      }
      if (line == ".\\\" end if") {
        host.clear();
        continue;
      }
      for (const auto& [words_host, words] : host_words) {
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

// The entries of a section of the page: the name after each ".TP" line, and its paragraph.
std::map<std::string, std::string> EntriesOf(const std::string& page, const std::string& section) {
  std::map<std::string, std::string> entries;
  std::size_t start = page.find(".SH " + section + "\n");
  if (start == std::string::npos) return entries;
  std::size_t end = std::min(page.find("\n.SH ", start + 1), page.size());
  for (std::size_t at = page.find("\n.TP\n.B ", start); at < end;) {
    std::size_t name = at + 8;  // after "\n.TP\n.B "
    std::size_t line_end = page.find('\n', name);
    std::size_t next = std::min(page.find("\n.TP\n.B ", line_end), end);
    entries[page.substr(name, line_end - name)] = page.substr(line_end, next - line_end);
    at = next;
  }
  return entries;
}

// The page lists the codes of the table, each in the section of its severity, and says of each
// that --fix mends it exactly when the table does.
TEST(ManualPage, OfTheCheckerListsTheCodesOfTheTable) {
  std::string page = testing::ReadFile(testing::SourceFile("docs/tiding-check.1.in"));
  std::map<std::string, std::string> errors = EntriesOf(page, "ERRORS");
  std::map<std::string, std::string> warnings = EntriesOf(page, "WARNINGS");
  std::set<std::string> listed;
  for (const check::FindingRow& row : check::kFindingRows) {
    std::string name(row.Name);
    listed.insert(name);
    const auto& section = row.Kind == check::Severity::kError ? errors : warnings;
    auto entry = section.find(name);
    ASSERT_NE(entry, section.end()) << name << " (" << row.Summary << ") is not in its section";
    // "--fix removes them", ".B \-\-fix \-\-from cp1252" then "writes", but "--fix leaves it".
    std::size_t fix = entry->second.find("\n.B \\-\\-fix");
    std::size_t verb = fix == std::string::npos ? fix : entry->second.find('\n', fix + 1);
    bool mended =
        verb != std::string::npos && !entry->second.substr(verb + 1).starts_with("leaves");
    EXPECT_EQ(mended, row.ByFix == check::Mend::kMended) << name;
  }
  for (const auto* section : {&errors, &warnings}) {
    for (const auto& [name, text] : *section) {
      EXPECT_TRUE(listed.contains(name)) << "the page lists " << name << ", which is no code";
    }
  }
}

}  // namespace
}  // namespace tiding
