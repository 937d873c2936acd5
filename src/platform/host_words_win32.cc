/*
 * Answers for a Windows host: the second of two wordings, "/?" as the help word, names through
 * CmdWord.
 */
#include "base/visible_text.h"
#include "platform/host_words.h"

namespace tiding::platform {

std::string_view ForHost(std::string_view /*posix*/, std::string_view windows) { return windows; }

bool IsHostHelpWord(std::string_view word) { return word == "/?"; }

std::string ShownName(std::string_view name) { return CmdWord(name); }

}  // namespace tiding::platform
