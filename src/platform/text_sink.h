#pragma once

#include <string_view>

namespace tiding::platform {

class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(std::string_view text) = 0;
  virtual void Finish() = 0;  // after the last Write: ends the text and waits for its reader
};

}  // namespace tiding::platform
