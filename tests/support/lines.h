// Bulletin files and console output as lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tiding::testing {

// The lines of bytes that end each line in CR LF; a last piece without CR LF is a line too.
std::vector<std::string> SplitCrLf(std::string_view bytes);

// The lines joined, each followed by CR LF.
std::string JoinCrLf(const std::vector<std::string>& lines);

}  // namespace tiding::testing
