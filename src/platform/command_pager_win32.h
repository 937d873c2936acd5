// The user's pager on a Windows host: a command of PAGER, run by the command interpreter with
// the text on its standard input.
#pragma once

#include <memory>
#include <string_view>

#include "platform/text_sink.h"

namespace tiding::platform {

// None when the command interpreter cannot be started.
std::unique_ptr<TextSink> StartCommandPager(std::string_view command);

}  // namespace tiding::platform
