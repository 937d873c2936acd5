/*
 * Cuts a stream of byte blocks into lines and hands them to a callback: Feed takes the blocks in
 * order, and Finish, called last, gives what is left and clears the state for another text.
 */
#include "check/editor_lines.h"

namespace tiding::check {

void EditorLines::Feed(std::string_view bytes, const TakeLine& take) {
  std::size_t at = 0;
  if (after_cr_ && !bytes.empty()) {
    after_cr_ = false;
    bool line_feed = bytes[0] == '\n';
    take(line_, line_feed ? LineEnd::kCrLf : LineEnd::kCr);
    line_.clear();
    at = line_feed ? 1 : 0;
  }
  while (at < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
      line_ += bytes.substr(at);
      return;
    }
    line_ += bytes.substr(at, end - at);
    if (bytes[end] == '\n') {
      take(line_, LineEnd::kLf);
    } else if (end + 1 == bytes.size()) {
      // The next block may begin with the LF, so the line is held: "a\r" then "\nb" gives "a"
      // once, as CR LF.
      after_cr_ = true;
      return;
    } else {
      take(line_, bytes[end + 1] == '\n' ? LineEnd::kCrLf : LineEnd::kCr);
      if (bytes[end + 1] == '\n') ++end;
    }
    line_.clear();
    at = end + 1;
  }
}

void EditorLines::Finish(const TakeLine& take) {
  if (after_cr_) {
    take(line_, LineEnd::kCr);
  } else if (!line_.empty()) {
    take(line_, LineEnd::kNone);
  }
  line_.clear();
  after_cr_ = false;
}

}  // namespace tiding::check
