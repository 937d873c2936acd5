/*
 * Picks reports, error lines and the predicted stop out of printed text with regular expressions,
 * each compiled once on first use.
 */
#include "support/reports.h"

#include <algorithm>
#include <regex>

namespace tiding::testing {

std::vector<Report> ReportsIn(const std::string& output) {
  static const std::regex kReport(
      "\r\n([^\r\n]+) in module TIDING   at address ([0-9A-F]{4}:[0-9A-F]{4})\r\n");
  std::vector<Report> reports;
  // Matches do not overlap: a report's closing CR LF is used up, so the next report needs an
  // opening CR LF of its own.
  for (std::sregex_iterator report(output.begin(), output.end(), kReport), end; report != end;
       ++report) {
    reports.push_back({(*report)[1], (*report)[2]});
  }
  return reports;
}

std::vector<std::string> ReportTexts(const std::string& output) {
  std::vector<std::string> texts;
  for (const Report& report : ReportsIn(output)) texts.push_back(report.Text);
  return texts;
}

std::string FirstErrorLine(const std::string& check_output) {
  // A message quotes bytes of the file, which may look like anything, but never a line end: the
  // line's start tells an error.
  static const std::regex kErrorLine("TIDING\\.TXT:[0-9]+:[0-9]+: error: .*");
  std::size_t start = 0;
  while (start < check_output.size()) {
    // A last line without a line feed runs to the end of the text; start then lies past the size
    // and ends the loop.
    std::size_t end = std::min(check_output.find('\n', start), check_output.size());
    std::string line = check_output.substr(start, end - start);
    if (std::regex_match(line, kErrorLine)) return line;
    start = end + 1;
  }
  return "";
}

std::string CheckedStop(const std::string& check_output) {
  static const std::regex kStop(
      "; tiding stops at (the first, )?line [0-9,]+,? with \"([^\"]+)\"\n$");
  std::smatch stop;
  if (!std::regex_search(check_output, stop, kStop)) return "";
  // Group 1 is the optional "the first, ", so the quoted report text is group 2.
  return stop[2];
}

}  // namespace tiding::testing
