#include "bulletin/bulletin_file.h"

#include <algorithm>

namespace tiding {

void BulletinFile::Create(std::string_view name) { file_ = host_.OpenForWriting(name); }

void BulletinFile::Close() {
  if (!file_ || !file_->IsOpen()) return;
  WriteOut();
  file_->Close();
}

void BulletinFile::WriteOutWholeBlocks() {
  for (; used_ - begin_ >= kBlockSize; begin_ += kBlockSize) {
    WriteOut(std::string_view(buffer_.data() + begin_, kBlockSize));
  }
  if (begin_ <= kWindow) return;
  // What is left is shorter than a block, and the window longer: copied to the front in steps,
  // it is read before it is written over.
  used_ -= begin_;
  CopyPadded(buffer_.data(), buffer_.data() + begin_, used_);
  begin_ = 0;
}

std::size_t BulletinFile::AppendLines(LinePiece prefix, const char* text,
                                      std::span<const std::uint32_t> starts) {
  // Most of the bulletin's lines are made here: the count of used bytes is kept at hand rather
  // than read again after every copy.
  std::string_view prefix_text = prefix.Text;
  std::size_t used = used_;
  std::size_t block_end = begin_ + kBlockSize;
  for (std::size_t line = 0; line + 1 < starts.size(); ++line) {
    std::string_view bytes(text + starts[line], starts[line + 1] - starts[line]);
    if (prefix_text.size() + bytes.size() - kLineEnd.size() > kLongestText) {
      used_ = used;
      return line;
    }
    if (prefix_text.size() + bytes.size() > kRoom) {
      used_ = used;
      Put(prefix_text);
      Put(bytes);
      used = used_;
      block_end = begin_ + kBlockSize;
      continue;
    }
    char* end = CopyPiece(buffer_.data() + used, prefix_text, prefix.Padded);
    CopyPadded(end, bytes.data(), bytes.size());
    used += prefix_text.size() + bytes.size();
    if (used >= block_end) {
      used_ = used;
      WriteOutWholeBlocks();
      used = used_;
      block_end = begin_ + kBlockSize;
    }
  }
  used_ = used;
  return starts.size() - 1;
}

void BulletinFile::WriteLineInParts(std::span<const LinePiece> pieces) {
  for (const LinePiece& piece : pieces) Put(piece.Text);
  Put(kLineEnd);
}

void BulletinFile::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t count = std::min(kBlockSize - (used_ - begin_), bytes.size());
    std::copy_n(bytes.data(), count, buffer_.data() + used_);
    used_ += count;
    bytes.remove_prefix(count);
    if (used_ - begin_ == kBlockSize) WriteOut();
  }
}

void BulletinFile::WriteOut() {
  WriteOut(std::string_view(buffer_.data() + begin_, used_ - begin_));
  begin_ = 0;
  used_ = 0;
}

void BulletinFile::WriteOut(std::string_view bytes) {
  // A write that fails closes the file, so that the stop does not write this buffer again.
  if (!cut_) {
    file_->CutToZero();
    cut_ = true;
  }
  if (!bytes.empty()) file_->Write(bytes);
}

}  // namespace tiding
