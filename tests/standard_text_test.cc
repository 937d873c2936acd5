// The companions' two standard streams in one file, as `2>&1` makes them: what standard output
// gathers comes out before a later line of standard error, and all of it by the end.
#include <gtest/gtest.h>

#include "platform/standard_text.h"
#include "support/memory_host.h"

namespace tiding {
namespace {

TEST(StandardText, BothStreamsKeepTheirOrderInOneFile) {
  for (bool gathered : {true, false}) {
    std::string file;
    testing::StringText output(file);
    testing::StringText error(file);
    platform::StandardText streams(output, gathered, error);
    streams.Output().Write("findings\n");
    EXPECT_EQ(file, gathered ? "" : "findings\n");
    streams.Error().Write("a message\n");
    streams.Output().Write(std::string(10000, 'x'));  // more than a block: written at once
    streams.Output().Write("summary\n");
    streams.Error().Finish();
    EXPECT_EQ(file, "findings\na message\n" + std::string(10000, 'x') + "summary\n");
    streams.Output().Write("end\n");
    streams.Output().Finish();
    streams.Output().Finish();
    EXPECT_TRUE(file.ends_with("summary\nend\n")) << "once, at the end";
  }
}

}  // namespace
}  // namespace tiding
