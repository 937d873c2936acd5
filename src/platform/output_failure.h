// The failure of a companion program's text output: a write to standard output, standard error
// or a pager that the host refused, the end of standard output, or a pager that did not show the
// text. It carries its message, with the host's own words for the cause ("write error: No space
// left on device"). It is not a Failure: it ends the whole run, so nothing that catches the
// failures of the work, such as a checker that goes on after a stop, may take it for one of
// them; the companion's frame (RunCompanion) alone catches it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tiding::platform {

class OutputFailure {
 public:
  // The message is the pieces one after the other, cut to the room kept for it: the failure
  // allocates nothing.
  explicit OutputFailure(std::string_view first, std::string_view second = {});
  // What follows the program's name in its message.
  std::string_view Message() const { return {message_.data(), size_}; }

 private:
  std::array<char, 200> message_{};
  std::size_t size_ = 0;
};

// A write that the host refused, or the end of standard output: "write error: CAUSE".
[[noreturn]] void FailOutput(std::string_view cause);
// A pager that did not show the text: "the pager 'COMMAND' " and how it ended ("could not be
// run"), the command's controls shown as escapes.
[[noreturn]] void FailPager(std::string_view command, std::string_view how);

}  // namespace tiding::platform
