/*
 * Walks the output once from its start, taking a line feed, one of the checker's own colour
 * sequences or a UTF-8 character at each step, and stops at the first thing that is none of these
 * or is a control.
 */
#include "support/output_controls.h"

#include <algorithm>
#include <iterator>

#include "base/visible_text.h"

namespace tiding::testing {

std::string FirstControlIn(std::string_view output) {
  // The checker's bold, red, magenta and plain.
  constexpr std::string_view kOwnSequences[] = {"\x1b[1m", "\x1b[1;31m", "\x1b[1;35m", "\x1b[0m"};
  for (std::size_t at = 0; at < output.size();) {
    if (output[at] == '\n') {
      ++at;
      continue;
    }
    // Whole sequences are tried before characters because their ESC is itself a control.
    auto own = std::ranges::find_if(kOwnSequences, [&](std::string_view sequence) {
      return output.substr(at).starts_with(sequence);
    });
    if (own != std::end(kOwnSequences)) {
      at += own->size();
      continue;
    }
    std::size_t length = Utf8SequenceAt(output, at);
    // A length of 0 marks a byte that starts no sequence; it is still shown, as one byte.
    if (length == 0 || IsControlCodePoint(CodePointOf(output.substr(at, length)))) {
      return EscapeControls(output.substr(at, std::max<std::size_t>(length, 1))) + " at byte " +
             std::to_string(at) + " of " + EscapeControls(output);
    }
    at += length;
  }
  return "";
}

std::string RightToLeftOverride() { return std::string("\xE2\x80") + "\xAE"; }

}  // namespace tiding::testing
