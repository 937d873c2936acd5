// The failure reports in what the program printed.
#pragma once

#include <string>
#include <vector>

namespace tiding::testing {

struct Report {
  std::string Text;     // "Disk full"
  std::string Address;  // "5F3A:0028"
};

// Every report line in the output, in order, in its fixed form: CR LF, the text,
// " in module TIDING   at address ", the location, CR LF.
std::vector<Report> ReportsIn(const std::string& output);

// Their texts alone.
std::vector<std::string> ReportTexts(const std::string& output);

// The first error line of tiding-check's text output on TIDING.TXT,
// "TIDING.TXT:LINE:COLUMN: error: ...", or the empty text.
std::string FirstErrorLine(const std::string& check_output);
// The report text that tiding-check's summary, for one style, says tiding stops with; empty when
// it says tiding writes the bulletin.
std::string CheckedStop(const std::string& check_output);

}  // namespace tiding::testing
