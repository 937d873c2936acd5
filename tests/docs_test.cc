// What the README, the manual page and the list of failures show of a run is what the built
// program does.
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tiding {
namespace {

TEST(Docs, ShowTheReportOfAMissingNewsFileAsTheProgramPrintsIt) {
  testing::ScratchDirectory empty;
  std::string output = testing::RunTidingIn(empty.Path()).StandardOutput;
  std::size_t start = output.find("File not found in module");
  ASSERT_NE(start, std::string::npos) << output;
  std::string report = output.substr(start, output.find("\r\n", start) - start);
  for (const char* document :
       {"README.md", "docs/tiding.1.in", "docs/failures.md", "docs/README.TXT.in"}) {
    EXPECT_NE(testing::ReadFile(testing::SourceFile(document)).find(report), std::string::npos)
        << document << " does not show \"" << report << "\"";
  }
}

}  // namespace
}  // namespace tiding
