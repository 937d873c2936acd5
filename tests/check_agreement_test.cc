// tiding-check and tiding agree, always: over the fuzz corpus, random news files and mutations
// of both, in each style, the checker finds an error exactly when tiding stops, its first error
// carries tiding's report text and address, and when it finds none in both styles tiding writes
// both bulletins.
#include <gtest/gtest.h>

#include <filesystem>

#include "check/check_program.h"
#include "run/run_driver.h"
#include "support/memory_host.h"
#include "support/news_generator.h"
#include "support/reports.h"
#include "support/source_tree.h"
#include "support/styles.h"

namespace tiding {
namespace {

// What tiding does with the news: its exit code and report, "Disk full at 5000:0030", in a
// style.
std::pair<int, std::string> TidingRun(const std::string& news, const testing::Style& style) {
  testing::MemoryHost host(2, 1);
  host.Files["TIDING.TXT"] = news;
  host.CommandLine = style.Arguments;
  int exit_code = RunTiding(host);
  std::vector<testing::Report> reports = testing::ReportsIn(host.StandardOutput);
  return {exit_code, reports.empty() ? "" : reports[0].Text + " at " + reports[0].Address};
}

// What the checker says: its exit code, and the report text of its verdict with the address its
// first error gives.
std::pair<int, std::string> CheckRun(const std::string& news, const std::string& style) {
  testing::MemoryHost host;
  host.Files["TIDING.TXT"] = news;
  host.CommandLine = {"--style", style};
  int exit_code = check::RunCheck(host);
  const std::string& output = host.StandardOutput;
  std::string report = testing::CheckedStop(output);
  if (report.empty()) return {exit_code, ""};
  std::string error = testing::FirstErrorLine(output);
  const std::string tiding = " (tiding: " + report + " at ";
  std::size_t address = error.rfind(tiding);
  if (address == std::string::npos || !error.ends_with(")")) return {exit_code, report};
  address += tiding.size();
  return {exit_code, report + " at " + error.substr(address, error.size() - 1 - address)};
}

std::string Shown(const std::string& news) {
  std::string shown;
  for (char byte : news.substr(0, 300)) {
    auto code = static_cast<unsigned char>(byte);
    shown += code >= 0x20 && code < 0x7F ? std::string(1, byte) : "\\x" + std::to_string(code);
  }
  return shown + (news.size() > 300 ? "... (" + std::to_string(news.size()) + " bytes)" : "");
}

// Whether the checker and tiding agree on the news; the first disagreement is reported.
bool Agree(const std::string& news) {
  bool both_written = true;
  for (const testing::Style& style : testing::kStyles) {
    auto [tiding_exit, tiding_report] = TidingRun(news, style);
    auto [check_exit, check_report] =
        CheckRun(news, style.Bulletin == "newsltr.bbs" ? "wildcat" : "ansi");
    both_written = both_written && tiding_exit == 0;
    if ((check_exit == 1) != (tiding_exit == 255) || check_report != tiding_report) {
      ADD_FAILURE() << style.Name << ": tiding " << tiding_exit << " \"" << tiding_report
                    << "\", tiding-check " << check_exit << " \"" << check_report << "\"\n"
                    << Shown(news);
      return false;
    }
  }
  testing::MemoryHost host;
  host.Files["TIDING.TXT"] = news;
  if ((check::RunCheck(host) == 0) != both_written) {
    ADD_FAILURE() << "both styles: tiding-check passes, tiding stops\n" << Shown(news);
    return false;
  }
  return true;
}

TEST(CheckAgreement, OverTheFuzzCorpusRandomAndMutatedFiles) {
  std::vector<std::string> seeds;
  for (const auto& entry :
       std::filesystem::directory_iterator(testing::SourceFile("fuzz/corpus"))) {
    seeds.push_back(testing::ReadFile(entry.path()));
  }
  seeds.push_back(testing::ReadFile(testing::SourceFile("examples/TIDING.TXT")));
  testing::NewsGenerator generator(20261223);
  std::size_t files = 0;
  auto agree = [&](const std::string& news) {
    ++files;
    return Agree(news);
  };
  for (const std::string& seed : seeds) {
    if (!agree(seed)) return;
    for (int mutation = 0; mutation < 300; ++mutation) {
      if (!agree(generator.Mutated(seed))) return;
    }
  }
  for (int file = 0; file < 1500; ++file) {
    std::string news = generator.NewsFile();
    if (!agree(news) || !agree(generator.Mutated(news))) return;
  }
  EXPECT_EQ(files, seeds.size() * 301 + 3000);
  std::printf("tiding-check and tiding agree on %zu news files\n", files);
}

}  // namespace
}  // namespace tiding
