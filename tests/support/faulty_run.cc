/*
 * Runs the program against files in memory and hands back what it left behind. RunWith makes a new
 * host for each run, fills in the news and the command line, arms the faults and only then starts,
 * so runs share no state.
 */
#include "support/faulty_run.h"

#include "run/run_driver.h"
#include "support/fault_injecting_host.h"
#include "support/memory_host.h"
#include "support/reports.h"

namespace tiding::testing {

std::string FiveItems() {
  std::string news;
  for (int item = 1; item <= 5; ++item) {
    news += "0" + std::to_string(item) + "-0" + std::to_string(item) +
            "\r\nA headline of some length\r\nA line of text for the item.\r\n/***/\r\n";
  }
  return news;
}

FaultyRun RunWith(const std::vector<Injection>& injections, const Style& style) {
  MemoryHost memory;
  memory.Files[kNews] = FiveItems();
  memory.CommandLine = style.Arguments;
  FaultInjectingHost host(memory);
  for (const Injection& injection : injections) {
    host.FailOn(injection.File, injection.Operation, injection.Nth, injection.Reason);
  }
  int exit_code = RunTiding(host);
  return {exit_code, memory.StandardOutput, memory.Files[style.Bulletin]};
}

std::string ReportText(const std::string& output) {
  std::vector<std::string> texts = ReportTexts(output);
  // Zero or several reports come back as a count, such as "2 report lines", so a test's comparison
  // fails and shows the number.
  if (texts.size() != 1) return std::to_string(texts.size()) + " report lines";
  return texts[0];
}

std::string ReportOfFault(FileOperation operation, Fault fault) {
  bool on_news = operation == FileOperation::kOpenForReading || operation == FileOperation::kRead;
  return ReportText(RunWith({{on_news ? kNews : kBulletin, operation, 1, fault}}).Output);
}

}  // namespace tiding::testing
