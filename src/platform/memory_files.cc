/*
 * Keeps files as strings in a map and gives them the operations of files on a disk. A MemoryFile
 * works on an entry's string through a reference, so its writes show in the map at once, and the
 * entry must last as long as the file is read or written. A replacement takes the same steps as on
 * a disk: a temporary entry is created under a free name, written, then moved over the original or
 * to a new name.
 */
#include "platform/memory_files.h"

#include <algorithm>

namespace tiding::platform {
namespace {

FileStamp StampOfBytes(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (char byte : bytes) {
    // Unsigned first: a negative char would be sign-extended and flip the upper 56 bits of the
    // hash too.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ULL;
  }
  return {0, 0, bytes.size(), static_cast<std::int64_t>(hash), 0};
}

}  // namespace

ReadResult MemoryFile::TryRead(std::span<char> buffer) {
  // The inner min keeps the subtraction from wrapping when the string was cut below the position
  // through another MemoryFile. With 10 bytes, position 8 and a buffer of 4, two bytes are read;
  // the next read gives 0, the end.
  std::size_t count = std::min(buffer.size(), bytes_.size() - std::min(position_, bytes_.size()));
  std::copy_n(bytes_.data() + position_, count, buffer.data());
  position_ += count;
  return {count, Fault::kNone};
}

WriteResult MemoryFile::TryWrite(std::string_view bytes) {
  if (write_sizes_ != nullptr) write_sizes_->push_back(bytes.size());
  // Overwrites what is there and appends the rest: 4 bytes written at position 3 of 5 replace 2
  // and leave 7.
  bytes_.replace(position_, std::min(bytes.size(), bytes_.size() - position_), bytes);
  position_ += bytes.size();
  return {bytes.size(), Fault::kNone};
}

Fault MemoryFile::TryCutToZero() {
  bytes_.clear();
  position_ = 0;
  return Fault::kNone;
}

StampResult MemoryFile::TryStamp() { return {StampOfBytes(bytes_), Fault::kNone}; }

LookedUp LookUpMemoryFile(MemoryFiles& files, std::string_view name) {
  auto found = files.find(name);
  if (found == files.end()) return {{}, {}, Fault::kNoSuchFile};
  return {found->first, StampOfBytes(found->second), Fault::kNone};
}

Temporary CreateMemoryTemporaryBeside(MemoryFiles& files, std::string_view beside,
                                      const FileStamp& /*like*/,
                                      std::vector<std::size_t>* write_sizes) {
  for (int attempt = 0;; ++attempt) {
    // An entry is added only under a name not yet taken, so no existing file is touched; each
    // further attempt asks for another name.
    auto [file, added] = files.try_emplace(NameBeside(beside, "new", 0, attempt));
    if (added) {
      return {std::make_unique<MemoryFile>(file->second, write_sizes), file->first, Fault::kNone};
    }
  }
}

Fault ReplaceMemoryFile(MemoryFiles& files, std::string_view replacement, std::string_view original,
                        std::string_view backup) {
  auto new_file = files.find(replacement);
  auto old_file = files.find(original);
  // Both are looked up before anything changes, so a missing one leaves the files as they were.
  if (new_file == files.end() || old_file == files.end()) return Fault::kNoSuchFile;
  // Copied before the move below overwrites the old contents; an earlier backup of that name is
  // replaced.
  if (!backup.empty()) files.insert_or_assign(std::string(backup), old_file->second);
  old_file->second = std::move(new_file->second);
  files.erase(new_file);
  return Fault::kNone;
}

Opened HoldMemoryFile(MemoryFiles& files, std::string_view path) {
  auto found = files.find(path);
  if (found == files.end()) return {nullptr, Fault::kNoSuchFile};
  return {std::make_unique<MemoryFile>(found->second), Fault::kNone};
}

Fault PlaceMemoryFile(MemoryFiles& files, std::string_view replacement, std::string_view name) {
  auto new_file = files.find(replacement);
  if (new_file == files.end()) return Fault::kNoSuchFile;
  // A file already under the name is kept, and the replacement stays under its own name.
  if (files.contains(name)) return Fault::kChangedWhileRead;
  files.emplace(std::string(name), std::move(new_file->second));
  files.erase(new_file);
  return Fault::kNone;
}

Fault RemoveMemoryFile(MemoryFiles& files, const std::string& name) {
  return files.erase(name) == 1 ? Fault::kNone : Fault::kNoSuchFile;
}

Opened MemoryFileHost::TryOpenForReading(std::string_view name) {
  auto found = Files.find(name);
  if (found == Files.end()) return {nullptr, Fault::kNoSuchFile};
  return {std::make_unique<MemoryFile>(found->second), Fault::kNone};
}

Opened MemoryFileHost::TryOpenForWriting(std::string_view name) {
  // An existing file keeps its contents until they are overwritten or cut: writing "ab" to "hello"
  // gives "abllo".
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
