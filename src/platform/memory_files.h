// Files held in memory: a news file converted without the disk, a bulletin made to be shown or
// checked rather than written. A MemoryFileHost keeps its files in memory and hands every other
// service to another host.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/host_wrapper.h"

namespace tiding::platform {

// A file over bytes that someone else owns. Reads go from the start; a write replaces the bytes
// from the current position on, as a file's would.
class MemoryFile final : public File {
 public:
  // write_sizes, when given, records the size of every write.
  explicit MemoryFile(std::string& bytes, std::vector<std::size_t>* write_sizes = nullptr)
      : bytes_(bytes), write_sizes_(write_sizes) {}

  ReadResult TryRead(std::span<char> buffer) override;
  WriteResult TryWrite(std::string_view bytes) override;
  Fault TryCutToZero() override;
  Fault TryClose() override { return Fault::kNone; }

 private:
  std::string& bytes_;
  std::vector<std::size_t>* write_sizes_;
  std::size_t position_ = 0;
};

class MemoryFileHost : public HostWrapper {
 public:
  explicit MemoryFileHost(Host& rest) : HostWrapper(rest) {}

  // The files by name. Opening a missing one for reading fails as a missing file does; opening
  // one for writing creates it.
  std::map<std::string, std::string, std::less<>> Files;

  Opened TryOpenForReading(std::string_view name) override;
  Opened TryOpenForWriting(std::string_view name) override;
};

// The whole of a file of the host, read in blocks; fails as a read of the file would, at no
// address: the companions read files so.
std::string ReadWholeFile(Host& host, std::string_view name);

}  // namespace tiding::platform
