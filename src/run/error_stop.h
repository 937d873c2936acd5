// The single end of a failed run: a one-line report on standard output, every open file written
// out and closed, a wait for a key when a person is watching, and exit code 255.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/host.h"

namespace tiding {

enum ExitCode : int {
  kExitNormal = 0,
  kExitErrorStop = 255,
};

// The English text of a failure number.
std::string_view ErrorText(ErrorCode code);

// CR LF, the text, " in module TIDING   at address ", the location, CR LF.
std::string FailureReport(ErrorCode code, ErrorLocation where);

// Each of close_open_files writes out and closes one file, doing nothing when it is not open.
// A failure while closing gives a further report line with the first failure's location.
// Returns the exit code.
int ErrorStop(const Failure& failure, platform::Host& host,
              std::initializer_list<std::function<void()>> close_open_files);

}  // namespace tiding
