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

// Files by name, held in memory.
using MemoryFiles = std::map<std::string, std::string, std::less<>>;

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
  StampResult TryStamp() override;
  // Memory is where the bytes stay.
  Fault TryFlush() override { return Fault::kNone; }

 private:
  std::string& bytes_;
  std::vector<std::size_t>* write_sizes_;
  std::size_t position_ = 0;
};

// The services of replacing a file, as Host declares them, over files held in memory. Such a
// file has no identity of its own apart from its name, and no time: its stamp's time of last
// change is a hash of its bytes, so that any change to them shows. There are no links, and no
// permissions to give. write_sizes, when given, records the size of every write to the
// temporary file.
LookedUp LookUpMemoryFile(MemoryFiles& files, std::string_view name);
Temporary CreateMemoryTemporaryBeside(MemoryFiles& files, std::string_view beside,
                                      const FileStamp& like,
                                      std::vector<std::size_t>* write_sizes = nullptr);
Fault ReplaceMemoryFile(MemoryFiles& files, std::string_view replacement, std::string_view original,
                        std::string_view backup);
// Holding a file in memory holds nothing: one run has them.
Opened HoldMemoryFile(MemoryFiles& files, std::string_view path);
Fault PlaceMemoryFile(MemoryFiles& files, std::string_view replacement, std::string_view name);
Fault RemoveMemoryFile(MemoryFiles& files, const std::string& name);

class MemoryFileHost : public HostWrapper {
 public:
  explicit MemoryFileHost(Host& rest) : HostWrapper(rest) {}

  // The files by name. Opening a missing one for reading fails as a missing file does; opening
  // one for writing creates it.
  MemoryFiles Files;

  Opened TryOpenForReading(std::string_view name) override;
  Opened TryOpenForWriting(std::string_view name) override;
  LookedUp TryLookUp(std::string_view name) override { return LookUpMemoryFile(Files, name); }
  Opened TryHold(std::string_view path) override { return HoldMemoryFile(Files, path); }
  Temporary TryCreateTemporaryBeside(std::string_view beside, const FileStamp& like) override {
    return CreateMemoryTemporaryBeside(Files, beside, like);
  }
  Fault TryReplace(std::string_view replacement, std::string_view original, std::string_view backup,
                   const FileStamp& /*expected*/) override {
    return ReplaceMemoryFile(Files, replacement, original, backup);
  }
  Fault TryPlaceNew(std::string_view replacement, std::string_view name) override {
    return PlaceMemoryFile(Files, replacement, name);
  }
  Fault TryRemove(const std::string& name) override { return RemoveMemoryFile(Files, name); }
};

// The whole of a file of the host, read in blocks; fails as a read of the file would, at no
// address: the companions read files so.
std::string ReadWholeFile(Host& host, std::string_view name);

}  // namespace tiding::platform
