// The host as the checker sees it. The news file is read from the host's disk as tiding reads it,
// and each block read passes the byte warnings on its way to the reader; a bulletin is written to
// nowhere, its bytes counted and let go. So nothing of either file is held beyond the reader's
// block, its item, and the writer's buffer.
//
// The byte warnings take the blocks here rather than from the reader's reporter: they concern
// every byte of the file (past a 1Ah too, and in items the reader has stopped in), and the flow
// sorts each item's findings into file order anyway, since the pieces of a check hand theirs
// over piece by piece.
#pragma once

#include "check/byte_warnings.h"
#include "platform/host_wrapper.h"

namespace tiding::check {

class CheckHost : public platform::HostWrapper {
 public:
  CheckHost(platform::Host& host, ByteWarnings& bytes) : HostWrapper(host), bytes_(bytes) {}

  platform::Opened TryOpenForReading(std::string_view name) override;
  platform::Opened TryOpenForWriting(std::string_view name) override;

  // Reads what is left of the news file for the byte warnings, once the reader has read what it
  // reads: the bytes after a 1Ah are counted. The file is still open.
  void ReadRest();

 private:
  class NewsFile;
  friend class NewsFile;

  ByteWarnings& bytes_;
  NewsFile* news_ = nullptr;  // while it is open
};

}  // namespace tiding::check
