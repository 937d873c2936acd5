// The host as the checker sees it. The news file is read from the host's disk as tiding reads it,
// and each block read passes the byte warnings on its way to the reader; a bulletin is written to
// nowhere, its bytes counted and let go. So nothing of either file is held beyond the reader's
// block, its item, and the writer's buffer.
#pragma once

#include <cstdint>
#include <memory>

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

// A file that takes every write whole and keeps nothing of it but the count.
class DiscardingFile final : public platform::File {
 public:
  platform::ReadResult TryRead(std::span<char> /*buffer*/) override {
    return {0, platform::Fault::kNone};
  }
  platform::WriteResult TryWrite(std::string_view bytes) override {
    written_ += bytes.size();
    return {bytes.size(), platform::Fault::kNone};
  }
  platform::Fault TryCutToZero() override { return platform::Fault::kNone; }
  platform::Fault TryClose() override { return platform::Fault::kNone; }
  // Nothing of it is on a disk.
  platform::StampResult TryStamp() override { return {{}, platform::Fault::kNone}; }
  platform::Fault TryFlush() override { return platform::Fault::kNone; }
  std::uint64_t Written() const { return written_; }

 private:
  std::uint64_t written_ = 0;
};

}  // namespace tiding::check
