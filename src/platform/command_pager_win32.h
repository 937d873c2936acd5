// The user's pager on a Windows host: a command of PAGER, run by the command interpreter with
// the text on its standard input.
#pragma once

#include <memory>
#include <string_view>

#include "platform/redirected_text.h"
#include "platform/text_sink.h"

namespace tiding::platform {

// The text goes to it in the code page, or in UTF-8 where there is none, with CR LF line ends,
// and its SGR sequences only when `keep_colours`. None when the command interpreter cannot be
// started.
std::unique_ptr<TextSink> StartCommandPager(std::string_view command, CodePage* code_page,
                                            bool keep_colours);

}  // namespace tiding::platform
