// A table of a host's own error codes and the reports they must give, run through the
// fault-injecting host and the real run driver.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "platform/file.h"
#include "support/faulty_run.h"

namespace tiding::testing {

template <typename Error>
struct HostErrorCase {
  const char* Name;
  Error Code;
  FileOperation Operation;
  const char* Report;
};

template <typename Error>
void PrintTo(const HostErrorCase<Error>& error_case, std::ostream* out) {
  *out << error_case.Name;
}

// The report of a run whose first such operation meets the error, as the host maps it.
template <typename Error, typename Mapping>
void ExpectTheReportOfItsRow(const HostErrorCase<Error>& error_case, Mapping fault_of) {
  EXPECT_EQ(ReportOfFault(error_case.Operation, fault_of(error_case.Code, error_case.Operation)),
            error_case.Report);
}

}  // namespace tiding::testing
