// The checks of a news file. The verdict is Tiding's own: the file is read by the program's
// reader, one item at a time from the disk as tiding reads it, and each bulletin written by the
// program's writer, to nowhere; a failure of either is an error at the line it concerns. After
// one, the reading goes on from the next item it can find, so that one pass finds every place
// where tiding would stop. Warnings come from the same reading, and from the bytes as they pass.
#pragma once

#include <span>
#include <string_view>

#include "bulletin/bulletin_style.h"
#include "check/findings_flow.h"
#include "platform/host.h"

namespace tiding::check {

// Reads the news file and writes it in each style, handing every finding to `findings` as the
// reading passes it. A failure to open or read the file is thrown, as the host's failure.
void CheckNews(platform::Host& host, std::string_view name,
               std::span<const BulletinStyle* const> styles, FindingsFlow& findings);

}  // namespace tiding::check
