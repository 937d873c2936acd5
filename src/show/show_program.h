// One run of tiding-show: the command line, the file and its kind, the screen, the output.
#pragma once

#include "platform/host.h"

namespace tiding::show {

enum ShowExitCode : int {
  kShown = 0,
  kShowTrouble = 2,  // the file cannot be read or shown, or the command line is wrong
};

int RunShow(platform::Host& host);

}  // namespace tiding::show
