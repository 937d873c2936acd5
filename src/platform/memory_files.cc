#include "platform/memory_files.h"

#include <algorithm>

namespace tiding::platform {

ReadResult MemoryFile::TryRead(std::span<char> buffer) {
  std::size_t count = std::min(buffer.size(), bytes_.size() - std::min(position_, bytes_.size()));
  std::copy_n(bytes_.data() + position_, count, buffer.data());
  position_ += count;
  return {count, Fault::kNone};
}

WriteResult MemoryFile::TryWrite(std::string_view bytes) {
  if (write_sizes_ != nullptr) write_sizes_->push_back(bytes.size());
  bytes_.replace(position_, std::min(bytes.size(), bytes_.size() - position_), bytes);
  position_ += bytes.size();
  return {bytes.size(), Fault::kNone};
}

Fault MemoryFile::TryCutToZero() {
  bytes_.clear();
  position_ = 0;
  return Fault::kNone;
}

Opened MemoryFileHost::TryOpenForReading(std::string_view name) {
  auto found = Files.find(name);
  if (found == Files.end()) return {nullptr, Fault::kNoSuchFile};
  return {std::make_unique<MemoryFile>(found->second), Fault::kNone};
}

Opened MemoryFileHost::TryOpenForWriting(std::string_view name) {
  auto [file, added] = Files.try_emplace(std::string(name));
  return {std::make_unique<MemoryFile>(file->second), Fault::kNone};
}

std::string ReadWholeFile(Host& host, std::string_view name) {
  std::unique_ptr<File> file = host.OpenForReading(name, Address::kNone);
  std::string bytes;
  std::vector<char> piece(1 << 16);
  while (std::size_t got = file->Read(piece, Address::kNone)) bytes.append(piece.data(), got);
  file->Close(Address::kNone);
  return bytes;
}

}  // namespace tiding::platform
