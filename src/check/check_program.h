// One run of tiding-check: the command line, reading the file, the checks, the report.
#pragma once

#include "platform/host.h"

namespace tiding::check {

enum CheckExitCode : int {
  kCheckPasses = 0,   // tiding will write the bulletin
  kCheckStops = 1,    // tiding would stop, or with --strict a warning was given
  kCheckTrouble = 2,  // the file cannot be read, or the command line is wrong
};

int RunCheck(platform::Host& host);

}  // namespace tiding::check
