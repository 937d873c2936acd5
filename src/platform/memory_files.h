// Files held in memory: a news file converted without the disk, a bulletin made to be shown or
// checked rather than written. A MemoryFileHost keeps its files in memory and hands every other
// service to another host, the way a wrapper of the system's host does.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/host.h"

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

class MemoryFileHost : public Host {
 public:
  explicit MemoryFileHost(Host& rest) : rest_(rest) {}

  // The files by name. Opening a missing one for reading fails as a missing file does; opening
  // one for writing creates it.
  std::map<std::string, std::string, std::less<>> Files;

  Opened TryOpenForReading(std::string_view name) override;
  Opened TryOpenForWriting(std::string_view name) override;
  std::vector<std::string> Arguments() override { return rest_.Arguments(); }
  bool StandardInputIsConsole() override { return rest_.StandardInputIsConsole(); }
  bool StandardOutputIsConsole() override { return rest_.StandardOutputIsConsole(); }
  void WriteStandardOutput(std::string_view bytes) override { rest_.WriteStandardOutput(bytes); }
  void WriteStandardError(std::string_view bytes) override { rest_.WriteStandardError(bytes); }
  bool StandardOutputShowsColour() override { return rest_.StandardOutputShowsColour(); }
  std::optional<std::string> EnvironmentVariable(std::string_view name) override {
    return rest_.EnvironmentVariable(name);
  }
  Terminal& Screen() override { return rest_.Screen(); }
  void Pause(std::chrono::milliseconds length) override { rest_.Pause(length); }
  bool RunWithInput(std::string_view command, std::string_view text) override {
    return rest_.RunWithInput(command, text);
  }
  void IgnoreBreakKeys() override { rest_.IgnoreBreakKeys(); }
  void RestoreBreakKeys() override { rest_.RestoreBreakKeys(); }

 private:
  Host& rest_;
};

// The whole of a file of the host, read in blocks; fails as a read of the file would.
std::string ReadWholeFile(Host& host, std::string_view name);

}  // namespace tiding::platform
