#include "bulletin/bulletin_file.h"

#include <algorithm>

namespace tiding {

void BulletinFile::Create(std::string_view name) { file_ = host_.OpenForWriting(name); }

void BulletinFile::Close() {
  if (!file_ || !file_->IsOpen()) return;
  WriteOut();
  file_->Close();
}

void BulletinFile::WriteLineFillingTheBuffer(std::span<const LinePiece> pieces) {
  for (const LinePiece& piece : pieces) Put(piece.Text);
  Put(kLineEnd);
}

void BulletinFile::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t count = std::min(kBlockSize - used_, bytes.size());
    std::copy_n(bytes.data(), count, buffer_.data() + used_);
    used_ += count;
    bytes.remove_prefix(count);
    if (used_ == kBlockSize) WriteOut();
  }
}

void BulletinFile::PutPadded(std::string_view bytes) {
  // The buffer has room for a padded copy after its last byte too.
  while (!bytes.empty()) {
    std::size_t count = std::min(kBlockSize - used_, bytes.size());
    CopyPadded(buffer_.data() + used_, bytes.data(), count);
    used_ += count;
    bytes.remove_prefix(count);
    if (used_ == kBlockSize) WriteOut();
  }
}

void BulletinFile::WriteOut() {
  // A write that fails closes the file, so that the stop does not write this buffer again.
  if (!cut_) {
    file_->CutToZero();
    cut_ = true;
  }
  if (used_ > 0) file_->Write(std::string_view(buffer_.data(), used_));
  used_ = 0;
}

}  // namespace tiding
