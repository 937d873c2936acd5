// What every companion program does with its command line before its own work: a mistake is
// reported on standard error with a hint, --help prints the usage, --version the version.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace tiding {

struct CommandLineAnswer {
  std::string_view Program;  // "tiding-check"
  std::string Mistake;       // empty when the command line is right
  bool Help = false;
  bool Version = false;
  std::string_view Usage;
};

// The exit code when the command line alone ends the run: `trouble` after a mistake, 0 after
// the help or the version. None when the program goes on with its work.
std::optional<int> AnswerCommandLine(platform::Host& host, const CommandLineAnswer& answer,
                                     int trouble);

}  // namespace tiding
