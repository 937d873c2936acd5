// Text written to a descriptor of a POSIX host, every write checked.
#pragma once

#include "platform/text_sink.h"

namespace tiding::platform {

class DescriptorText final : public TextSink {
 public:
  DescriptorText(int descriptor, AtFinish at_finish, StreamReader reader = StreamReader::kStays)
      : descriptor_(descriptor),
        closes_(at_finish == AtFinish::kCloses),
        reader_may_quit_(reader == StreamReader::kMayQuit) {}

  // A write the descriptor refuses fails with the system's words for its errno; one to a pipe
  // whose reader may quit and has gone throws ReaderGone.
  void Write(std::string_view text) override;
  void Finish() override;

 private:
  int descriptor_;
  bool closes_;
  bool reader_may_quit_;
};

}  // namespace tiding::platform
