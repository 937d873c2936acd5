// Where text for the user goes, a piece at a time: a pager, standard output, a file.
#pragma once

#include <string_view>

namespace tiding::platform {

// Text for the user, given a piece at a time.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(std::string_view text) = 0;
  // After the last Write: ends the text and waits for its reader, a pager, to end.
  virtual void Finish() = 0;
};

}  // namespace tiding::platform
