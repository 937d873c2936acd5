// The failure of a companion program's text output: a write to standard output, standard error
// or a pager that the host refused, or the end of standard output. It carries the host's own
// words for the cause, as a message quotes them ("No space left on device"). It is not a
// Failure: it ends the whole run, so nothing that catches the failures of the work, such as a
// checker that goes on after a stop, may take it for one of them; the companion's frame
// (RunCompanion) alone catches it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tiding::platform {

class OutputFailure {
 public:
  // The words are cut to the room kept for them: the failure allocates nothing.
  explicit OutputFailure(std::string_view cause);
  std::string_view Cause() const { return {cause_.data(), size_}; }

 private:
  std::array<char, 160> cause_{};
  std::size_t size_;
};

[[noreturn]] void FailOutput(std::string_view cause);

}  // namespace tiding::platform
