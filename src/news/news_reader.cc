#include "news/news_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "base/failure.h"
#include "news/stop_byte_scan.h"

namespace tiding {
namespace {

constexpr char kLineFeed = '\n';

}  // namespace

void NewsReader::Open(std::string_view name) { file_ = host_.OpenForReading(name); }

void NewsReader::Close() {
  if (!file_) return;
  std::unique_ptr<platform::File> file = std::move(file_);
  file->Close();
}

bool NewsReader::ReadBlock() {
  block_offset_ += block_size_;
  block_size_ = file_->Read(std::span(block_).first(kBlockSize));
  position_ = 0;
  if (block_size_ == 0) ended_ = true;
  MarkControlBytes(block_.data(), block_size_, control_marks_);
  // A NUL after the block: a search for line ends stops there as at any NUL.
  block_[block_size_] = '\0';
  return block_size_ > 0;
}

void NewsReader::ReadLine(const std::function<void(std::string_view)>& take) {
  ReadLineWith([&take](const char* bytes, std::size_t count) { take({bytes, count}); });
}

bool NewsReader::ReadWholeLines(ItemLines& lines) {
  const std::size_t first = position_;
  std::uint32_t* const ends = lines.StartsAfterTheLast();
  const std::size_t item_offset = lines.Size() - first;  // of a byte of the block, wrapping
  WholeLines found = FindWholeLines(ends, item_offset, lines.Count());
  if (line_starts_ != nullptr) {
    for (std::size_t line = 0; line < found.Count; ++line) {
      line_starts_->push_back(block_offset_ + (line == 0 ? first : ends[line - 1] - item_offset));
    }
  }
  lines.AddWholeLines(&block_[first], found.Count);
  return found.EndMark;
}

NewsReader::WholeLines NewsReader::FindWholeLines(std::uint32_t* ends, std::size_t item_offset,
                                                  std::size_t lines_before) {
  // The control bytes are taken in order from the marks: most are the CR and LF of a line.
  const char* block = block_.data();
  const std::size_t room = kMostItemLines - lines_before;
  const std::size_t first_body_line = kHeadingLines - std::min(lines_before, kHeadingLines);
  std::size_t start = position_;
  std::size_t taken = 0;
  bool end_mark = false;
  std::size_t word = start / 64;
  std::uint64_t bits = control_marks_[word] & (~std::uint64_t{0} << (start % 64));
  while (taken < room) {
    while (bits == 0) bits = control_marks_[++word];
    std::size_t end = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    bits &= bits - 1;
    // The end of the block, marked too, holds a NUL: it stops the pass as a NUL in it does, and
    // a CR at the block's last byte has no LF after it.
    if (block[end] != '\r') {
      if (IsStopByte(block[end])) break;
      continue;  // a control byte of the text
    }
    if (block[end + 1] != kLineFeed || (end > start && block[end - 1] == kLineFeed)) break;
    bits &= bits - 1;  // the LF's, when it is in the same word
    ends[taken] = static_cast<std::uint32_t>(item_offset + end + 2);
    // The end mark begins with a byte that few lines begin with: that is looked at first.
    end_mark = block[start] == kEndMark[0] && taken >= first_body_line &&
               IsEndMark(std::string_view(block + start, end - start));
    start = end + 2;
    ++taken;
    if (end_mark) break;
  }
  position_ = start;
  return {taken, end_mark};
}

template <typename Store>
void NewsReader::ReadLineWith(Store&& store) {
  if (AtEnd()) Fail(ErrorCode::kInputPastEndOfFile);
  if (line_starts_ != nullptr) line_starts_->push_back(Offset());
  ContinueLineWith(store);
}

template <typename Store>
bool NewsReader::ReadLineAcrossBlocks(Store&& store) {
  // Nearly every block ends inside a line. When the line's part in this block is all text and
  // does not end in LF, it is stored at once; and when the next block ends the line with CR LF
  // before any other stop byte, that part too. Anything else takes the general rules from there.
  const std::size_t start = position_;
  if (start == block_size_ || NextStopByte() != block_size_ ||
      block_[block_size_ - 1] == kLineFeed) {
    return false;
  }
  if (line_starts_ != nullptr) line_starts_->push_back(Offset());
  store(&block_[start], block_size_ - start);
  position_ = block_size_;
  if (ReadBlock()) {
    const std::size_t end = NextStopByte();
    if (block_[end] == '\r' && block_[end + 1] == kLineFeed &&
        (end == 0 || block_[end - 1] != kLineFeed)) {
      store(block_.data(), end);
      position_ = end + 2;
      return true;
    }
  }
  ContinueLineWith(store);
  return true;
}

template <typename Store>
void NewsReader::ContinueLineWith(Store&& store) {
  bool after_stored_line_feed = false;
  for (;;) {
    // The file ended: the line is complete with what it holds.
    if (ended_ || (position_ == block_size_ && !ReadBlock())) return;
    // Ordinary bytes, LF among them, are stored a run at a time.
    std::size_t run_end = NextStopByte();
    if (run_end > position_) {
      store(&block_[position_], run_end - position_);
      after_stored_line_feed = block_[run_end - 1] == kLineFeed;
      position_ = run_end;
      if (run_end == block_size_) continue;
    }
    char byte = 0;
    if (!TakeByte(byte)) continue;  // the end-of-file byte
    if (byte == '\0') {
      after_stored_line_feed = false;
    } else if (after_stored_line_feed) {  // LF CR inside a line: both are text
      store(&block_[position_ - 1], 1);   // the CR, in the block
      after_stored_line_feed = false;
    } else {  // CR ends the line, and takes an LF that follows it
      if (TakeByte(byte) && byte != kLineFeed) PutBack();
      return;
    }
  }
}

void NewsReader::ReadItem(NewsItem& item) {
  MakingTexts([&] {
    item.Clear();
    ItemLines& lines = item.Lines;
    auto store = [&lines](const char* bytes, std::size_t count) {
      if (count > kLongestNewsLine - lines.OpenLineLength()) {
        Fail(ErrorCode::kIllegalFunctionCall);
      }
      lines.ExtendLine(bytes, count);
    };
    for (;;) {
      if (ReadWholeLines(lines)) return;
      // Line 1001 is read whole before the item is given up.
      bool beyond_the_most = lines.Count() == kMostItemLines;
      if (!ReadLineAcrossBlocks(store)) ReadLineWith(store);
      std::string_view line = lines.EndLine();
      if (beyond_the_most) Fail(ErrorCode::kSubscriptOutOfRange);
      if (lines.Count() > kHeadingLines && IsEndMark(line)) return;
    }
  });
}

}  // namespace tiding
