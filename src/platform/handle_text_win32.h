// Text written to a handle of a Windows host, every write checked; and the system's words for
// an error, as the companions' messages quote them.
#pragma once

#include <windows.h>

#include "platform/text_sink.h"

namespace tiding::platform {

class HandleText final : public TextSink {
 public:
  HandleText(HANDLE handle, AtFinish at_finish, StreamReader reader = StreamReader::kStays)
      : handle_(handle),
        closes_(at_finish == AtFinish::kCloses),
        reader_may_quit_(reader == StreamReader::kMayQuit) {}

  // The bytes as they are: no text mode, so no CR is added before an LF. A write to a pipe
  // whose reader may quit and has gone throws ReaderGone.
  void Write(std::string_view text) override;
  void Finish() override;

 private:
  HANDLE handle_;
  bool closes_;
  bool reader_may_quit_;
};

// Fails with the system's words for the error code ("Disk full"), without a full stop or line
// end; the words are made without allocating.
[[noreturn]] void FailWithSystemError(DWORD error);

}  // namespace tiding::platform
