// Text written to a descriptor of a POSIX host, every write checked.
#pragma once

#include "platform/text_sink.h"

namespace tiding::platform {

class DescriptorText final : public TextSink {
 public:
  // `closes`: Finish closes the descriptor, so that a fault the file system reports only then
  // is found too. `reader_may_quit`: the descriptor is a pager's input, whose reader going
  // away is its user quitting it.
  DescriptorText(int descriptor, bool closes, bool reader_may_quit = false)
      : descriptor_(descriptor), closes_(closes), reader_may_quit_(reader_may_quit) {}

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
