#include "bulletin/bulletin_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "news/news_reader.h"

namespace tiding {

void BulletinFile::Create(std::string_view name) {
  file_ = host_.OpenForWriting(name, Address::kCreateBulletin);
}

void BulletinFile::Close() {
  if (!file_ || !file_->IsOpen()) return;
  WriteOut();
  file_->Close(Address::kCloseBulletin);
}

void BulletinFile::WriteTextLines(LinePiece prefix, const ItemLines& lines, std::size_t first,
                                  std::size_t last, Address where) {
  const std::size_t prefix_size = prefix.Text.size();
  if (prefix_size == 0) return WriteTextLinesAsTheyStand(lines, first, last);
  // The compiler must take every byte copied to the buffer for a possible write to any member
  // or piece: what a line needs is held in locals, and the buffer's ends are stored only where
  // the blocks are written out. A prefix as short as a step is copied from a local copy, in one.
  const bool prefix_in_a_step = prefix_size <= kCopySlack;
  std::array<char, kCopySlack> prefix_step{};
  if (prefix_in_a_step) std::copy(prefix.Text.begin(), prefix.Text.end(), prefix_step.begin());
  const char* const text = lines.Text();
  char* const buffer = buffer_.data();
  std::size_t used = used_;
  std::size_t block_end = begin_ + kBlockSize;
  for (std::size_t line = first; line < last; ++line) {
    const std::size_t start = lines.Start(line);
    const std::size_t with_line_end = lines.Start(line + 1) - start;
    const std::size_t length = prefix_size + with_line_end - kLineEnd.size();
    if (!FitsABulletinLine(length)) {
      used_ = used;
      BulletinLineTooLong(length, line, where);
    }
    char* to = buffer + used;
    if (prefix_in_a_step) {
      std::memcpy(to, prefix_step.data(), kCopySlack);
      to += prefix_size;
    } else {
      to = CopyPiece(to, prefix);
    }
    // The item's text keeps slack after it, and each line there ends in CR LF.
    CopyWithSlack(to, text + start, with_line_end);
    used += length + kLineEnd.size();
    if (used >= block_end) {
      used_ = used;
      WriteOutWholeBlocks();
      used = used_;
      block_end = begin_ + kBlockSize;
    }
  }
  used_ = used;
}

void BulletinFile::WriteTextLinesAsTheyStand(const ItemLines& lines, std::size_t first,
                                             std::size_t last) {
  // No bulletin line is longer than its line of the news file, and no news line is as long as
  // the longest bulletin line: none can fail.
  static_assert(kLongestNewsLine <= kLongestBulletinLine);
  // The lines stand in the item's text as the bulletin holds them, CR LF and all: as many whole
  // lines at once as the room takes.
  std::span<const std::uint32_t> starts = lines.Starts(first, last);
  while (starts.size() > 1) {
    auto end = std::upper_bound(starts.begin() + 2, starts.end(), starts[0] + kRoom) - 1;
    std::size_t count = *end - starts[0];
    std::memcpy(Room(), lines.Text() + starts[0], count);
    Added(count);
    starts = starts.subspan(static_cast<std::size_t>(end - starts.begin()));
  }
}

void BulletinFile::WriteOutWholeBlocks() {
  for (; used_ - begin_ >= kBlockSize; begin_ += kBlockSize) {
    WriteOut(std::string_view(buffer_.data() + begin_, kBlockSize));
  }
  if (begin_ <= kWindow) return;
  // What is left is shorter than a block, and the window longer: copied to the front in steps,
  // it is read before it is written over.
  used_ -= begin_;
  CopyWithSlack(buffer_.data(), buffer_.data() + begin_, used_);
  begin_ = 0;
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
