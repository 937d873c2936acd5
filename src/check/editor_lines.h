// Bytes as the lines an editor shows: LF, CR LF and CR alone each end a line. For --fix, which
// mends the file a line at a time as it reads it a block at a time.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/text_positions.h"
#include "check/line_finding.h"

namespace tiding::check {

class EditorLines {
 public:
  using TakeLine = std::function<void(std::string_view text, LineEnd end)>;

  // Gives `take` each line that the bytes, after those given before, complete. A CR at their end
  // waits for the next bytes: an LF there makes it CR LF.
  void Feed(std::string_view bytes, const TakeLine& take);
  // The end of the bytes: gives the line they end inside, if any.
  void Finish(const TakeLine& take);

 private:
  std::string line_;  // the bytes of the line not yet ended
  TextCursor cursor_;
};

}  // namespace tiding::check
