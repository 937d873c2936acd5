#include "bulletin/bulletin_file.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tiding {

void BulletinFile::Create(std::string_view name) {
  file_ = host_.OpenForWriting(name, Address::kCreateBulletin);
}

void BulletinFile::Close() {
  if (!file_ || !file_->IsOpen()) return;
  WriteOut();
  file_->Close(Address::kCloseBulletin);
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
  // Most of the bulletin's lines are made here. The compiler must take every byte copied to the
  // buffer for a possible write to any member or piece: what a line needs is held in locals, the
  // prefix's step among them.
  const std::size_t prefix_size = prefix.Text.size();
  if (prefix_size > kCopySlack || !prefix.Padded) return AppendLinesOneByOne(prefix, text, starts);
  std::array<char, kCopySlack> prefix_step;  // NOLINT(cppcoreguidelines-pro-type-member-init)
  std::memcpy(prefix_step.data(), prefix.Text.data(), kCopySlack);
  char* const buffer = buffer_.data();
  std::size_t used = used_;
  std::size_t block_end = begin_ + kBlockSize;
  std::uint32_t start = starts[0];
  for (std::size_t line = 1; line < starts.size(); ++line) {
    const std::uint32_t end = starts[line];
    const char* bytes = text + start;
    const std::size_t length = prefix_size + (end - start);
    if (length > kRoom) {
      used_ = used;
      return line - 1 + AppendLinesOneByOne(prefix, text, starts.subspan(line - 1));
    }
    char* to = buffer + used;
    std::memcpy(to, prefix_step.data(), kCopySlack);
    to += prefix_size;
    // A line holds at least its CR LF: the first step is always taken.
    const char* const bytes_end = text + end;
    do {
      std::memcpy(to, bytes, kCopySlack);
      to += kCopySlack;
      bytes += kCopySlack;
    } while (bytes < bytes_end);
    start = end;
    used += length;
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

std::size_t BulletinFile::AppendLinesOneByOne(LinePiece prefix, const char* text,
                                              std::span<const std::uint32_t> starts) {
  for (std::size_t line = 0; line + 1 < starts.size(); ++line) {
    std::string_view bytes(text + starts[line], starts[line + 1] - starts[line]);
    if (prefix.Text.size() + bytes.size() - kLineEnd.size() > kLongestText) return line;
    Put(prefix.Text);
    Put(bytes);
  }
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
    file_->CutToZero(Address::kCutBulletin);
    cut_ = true;
  }
  if (!bytes.empty()) file_->Write(bytes, Address::kWriteBulletin);
}

}  // namespace tiding
