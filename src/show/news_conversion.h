// A news file shown as tiding would write its bulletin: read one item at a time and converted
// by tiding's own reader and writer, the bulletin going not to a file but straight into the
// parser, a block at a time as the writer's buffer hands it on. The sequences the parser refuses
// are reported at their places in the news file (news_places.h).
#pragma once

#include <memory>
#include <string_view>

#include "bulletin/bulletin_style.h"
#include "platform/file.h"
#include "platform/host.h"
#include "show/bulletin_parser.h"
#include "show/bulletin_screen.h"

namespace tiding::show {

// Converts the news file, open for reading under `name`, onto the screen, and finishes the
// screen. Fails where tiding would stop.
void ConvertNewsOnto(platform::Host& host, std::string_view name,
                     std::unique_ptr<platform::File> news, const BulletinStyle& style,
                     BulletinScreen& screen, RefusalSink& refusals);

}  // namespace tiding::show
