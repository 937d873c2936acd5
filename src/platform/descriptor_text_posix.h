// Text written to a descriptor of a POSIX host, every write checked.
#pragma once

#include "platform/text_sink.h"

namespace tiding::platform {

class DescriptorText final : public TextSink {
 public:
  // `closes`: Finish closes the descriptor, so that a fault the file system reports only then
  // is found too.
  DescriptorText(int descriptor, bool closes) : descriptor_(descriptor), closes_(closes) {}

  // A write the descriptor refuses fails with the system's words for its errno.
  void Write(std::string_view text) override;
  void Finish() override;

 private:
  int descriptor_;
  bool closes_;
};

}  // namespace tiding::platform
