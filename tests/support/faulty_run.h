// A run of the program in one process over a news file of five items held in memory, with chosen
// file operations failing.
#pragma once

#include <string>
#include <vector>

#include "platform/file.h"
#include "support/styles.h"

namespace tiding::testing {

// The file operations, shortly, for tables of faults.
inline constexpr auto kOpenRead = FileOperation::kOpenForReading;
inline constexpr auto kOpenWrite = FileOperation::kOpenForWriting;
inline constexpr auto kRead = FileOperation::kRead;
inline constexpr auto kWrite = FileOperation::kWrite;
inline constexpr auto kClose = FileOperation::kClose;

inline const std::string kNews = "TIDING.TXT";
inline const std::string kBulletin = "newsltr.bbs";

// Five items: a bulletin of about 1,400 bytes, so that blocks are written before the close.
std::string FiveItems();

struct FaultyRun {
  int ExitCode;
  std::string Output;
  std::string Bulletin;
};

struct Injection {
  std::string File;
  FileOperation Operation;
  int Nth;
  Fault Reason;
};

FaultyRun RunWith(const std::vector<Injection>& injections, const Style& style = kWildcat);

// The text of the one report line in the output, or why there is not one.
std::string ReportText(const std::string& output);

// The report of a run whose first operation of this kind fails with the fault: on the news file
// for an open for reading or a read, on the bulletin for the others.
std::string ReportOfFault(FileOperation operation, Fault fault);

}  // namespace tiding::testing
