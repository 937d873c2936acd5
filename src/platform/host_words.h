// What the hosts say differently: a name as the host's own shell takes it back, the host's own
// word for a program's help, and the sentences of a help text that speak of the host.
#pragma once

#include <string>
#include <string_view>

namespace tiding::platform {

// The text of the two that speaks of this host: for a POSIX system, or for Windows.
std::string_view ForHost(std::string_view posix, std::string_view windows);

// Whether the word asks for a program's help in the host's own way, besides -h and --help:
// "/?" exactly, on Windows.
bool IsHostHelpWord(std::string_view word);

// A name given on the command line as a message and a suggested command show it: as it is when
// it is plain, so that "FILE:LINE:COL:" stays what editors jump to, else quoted so that the
// host's shell reads it back (PosixShellWord, CmdWord); controls always escaped.
std::string ShownName(std::string_view name);

}  // namespace tiding::platform
