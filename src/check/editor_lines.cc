/*
 * Gathers runs of bytes in one buffer across calls and hands it on at each line end.
 */
#include "check/editor_lines.h"

namespace tiding::check {

void EditorLines::Feed(std::string_view bytes, const TakeLine& take) {
  cursor_.Pass(
      bytes, [this](std::string_view run, TextPosition /*at*/) { line_ += run; },
      [&](LineEnd end, TextPosition /*at*/) {
        take(line_, end);
        line_.clear();
      });
}

void EditorLines::Finish(const TakeLine& take) {
  cursor_.Finish([&](LineEnd end, TextPosition /*at*/) {
    take(line_, end);
    line_.clear();
  });
  // Empty when a waiting CR has just ended the line: "a\r" gives one line, not two.
  if (!line_.empty()) take(line_, LineEnd::kNone);
  line_.clear();
  cursor_ = TextCursor();
}

}  // namespace tiding::check
