// The single end of a failed run: a one-line report on standard output, every open file written
// out and closed, a wait for a key when a person is watching, and exit code 255. The stop
// allocates no memory, so that it works when none is left.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "base/failure.h"
#include "platform/host.h"

namespace tiding {

enum ExitCode : int {
  kExitNormal = 0,
  kExitErrorStop = 255,
};

// One report line: CR LF, the text, " in module TIDING   at address ", the address, CR LF.
// It is made in place.
class FailureReport {
 public:
  FailureReport(ErrorCode code, Address where);
  std::string_view View() const { return {bytes_.data(), size_}; }

 private:
  void Append(std::string_view text);

  std::array<char, 80> bytes_{};
  std::size_t size_ = 0;
};

// Each of close_open_files writes out and closes one file, doing nothing when it is not open.
// A failure while closing gives a further report line with the first failure's address.
// Returns the exit code.
int ErrorStop(const Failure& failure, platform::Host& host,
              std::initializer_list<std::function<void()>> close_open_files);

}  // namespace tiding
