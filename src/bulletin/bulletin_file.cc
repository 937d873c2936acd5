#include "bulletin/bulletin_file.h"

#include <algorithm>

namespace tiding {

void BulletinFile::Create(std::string_view name) { file_ = host_.OpenForWriting(name); }

void BulletinFile::Close() {
  if (!file_) return;
  WriteOut();
  std::unique_ptr<platform::File> file = std::move(file_);
  file->Close();
}

void BulletinFile::WriteLineFillingTheBuffer(std::span<const std::string_view> pieces) {
  for (std::string_view piece : pieces) Put(piece);
  Put(kLineEnd);
}

void BulletinFile::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t count = std::min(buffer_.size() - used_, bytes.size());
    std::copy_n(bytes.data(), count, buffer_.data() + used_);
    used_ += count;
    bytes.remove_prefix(count);
    if (used_ == buffer_.size()) WriteOut();
  }
}

void BulletinFile::WriteOut() {
  // Held apart while it is written: a file whose write fails is closed at once, so that its
  // buffer is not written a second time when the run stops.
  std::unique_ptr<platform::File> file = std::move(file_);
  if (!cut_) {
    file->CutToZero();
    cut_ = true;
  }
  if (used_ > 0) file->Write(std::string_view(buffer_.data(), used_));
  used_ = 0;
  file_ = std::move(file);
}

}  // namespace tiding
