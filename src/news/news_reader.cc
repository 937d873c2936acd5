#include "news/news_reader.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/failure.h"

namespace tiding {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

// Sixteen bytes as one vector of GCC and Clang, which every target of theirs can compare at once.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Words2 = std::uint64_t __attribute__((vector_size(16)));

// Which of the eight bytes of a word, counted in memory order, is the first with all bits set.
std::size_t FirstMarkedByte(std::uint64_t marks) {
  int bits = std::endian::native == std::endian::little ? std::countr_zero(marks)
                                                        : std::countl_zero(marks);
  return static_cast<std::size_t>(bits) / 8;
}

// The bytes that a line cannot simply store: CR, NUL and the end-of-file byte.
bool NeedsAttention(char byte) { return byte == kCarriageReturn || byte == '\0' || byte == '\x1a'; }

}  // namespace

void NewsReader::Open() { file_ = host_.OpenForReading(kNewsFileName); }

void NewsReader::Close() {
  if (!file_) return;
  std::unique_ptr<platform::File> file = std::move(file_);
  file->Close();
}

bool NewsReader::ReadBlock() {
  block_size_ = file_->Read(block_);
  position_ = 0;
  if (block_size_ == 0) ended_ = true;
  return block_size_ > 0;
}

std::size_t NewsReader::FindLineBreakOrDroppedByte() const {
  // Sixteen bytes at a time: where all of them are 1Bh or more, none needs a closer look.
  std::size_t at = position_;
  for (; at + 16 <= block_size_; at += 16) {
    Bytes16 bytes;
    std::memcpy(&bytes, &block_[at], 16);
    auto low = reinterpret_cast<Words2>(bytes <= 0x1A);
    if ((low[0] | low[1]) == 0) continue;
    // Some byte is low, most likely the CR that ends the line: which is the first that counts?
    auto hits =
        reinterpret_cast<Words2>((bytes == kCarriageReturn) | (bytes == 0) | (bytes == 0x1A));
    if (hits[0] != 0) return at + FirstMarkedByte(hits[0]);
    if (hits[1] != 0) return at + 8 + FirstMarkedByte(hits[1]);
  }
  for (; at < block_size_; ++at) {
    if (NeedsAttention(block_[at])) return at;
  }
  return block_size_;
}

void NewsReader::ReadLine(std::string& text) {
  if (AtEnd()) Fail(ErrorCode::kInputPastEndOfFile);
  std::size_t start = text.size();
  auto store = [&](const char* bytes, std::size_t count) {
    if (count > kLongestNewsLine - (text.size() - start)) Fail(ErrorCode::kIllegalFunctionCall);
    text.append(bytes, count);
  };
  bool after_stored_line_feed = false;
  for (;;) {
    // The file ended: the line is complete with what it holds.
    if (ended_ || (position_ == block_size_ && !ReadBlock())) return;
    // Ordinary bytes, LF among them, are stored a run at a time.
    std::size_t run_end = FindLineBreakOrDroppedByte();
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
      store(&byte, 1);
      after_stored_line_feed = false;
    } else {  // CR ends the line, and takes an LF that follows it
      if (TakeByte(byte) && byte != kLineFeed) PutBack();
      return;
    }
  }
}

void NewsReader::ReadItem(NewsItem& item) {
  MakingTexts([&] {
    item.Release();
    ReadLine(item.DateLine);
    ReadLine(item.Headline);
    for (;;) {
      if (item.Body.Count() == MaxBodyLines) {
        // Line 1001 is read whole before the item is given up.
        std::string beyond;
        ReadLine(beyond);
        Fail(ErrorCode::kSubscriptOutOfRange);
      }
      ReadLine(item.Body.TextToExtend());
      if (IsEndMark(item.Body.EndLine())) return;
    }
  });
}

}  // namespace tiding
