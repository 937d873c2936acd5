// The checks of a news file. The verdict is Tiding's own: the file is read by the program's
// reader and each bulletin written, in memory, by the program's writer, and a failure of either is
// an error at the line it concerns. Warnings come from the same reading, and from the bytes.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "bulletin/bulletin_style.h"
#include "check/finding.h"
#include "platform/host.h"

namespace tiding::check {

// Reads the news items and writes them in each style; the errors where either stops, and the
// warnings about the items that were read.
std::vector<Finding> CheckItems(platform::Host& host, std::string_view news,
                                std::span<const BulletinStyle* const> styles);

// The warnings about the file's bytes: line ends, character sets, control bytes, its end.
std::vector<Finding> CheckBytes(std::string_view news);

}  // namespace tiding::check
