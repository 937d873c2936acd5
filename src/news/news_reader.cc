#include "news/news_reader.h"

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
  block_plain_ = !HoldsNulOrEndOfFile(block_.data(), block_size_);
  return block_size_ > 0;
}

void NewsReader::ReadLine(std::string& text) {
  std::size_t start = text.size();
  ReadLineWith([&](const char* bytes, std::size_t count) {
    if (count > kLongestNewsLine - (text.size() - start)) Fail(ErrorCode::kIllegalFunctionCall);
    text.append(bytes, count);
  });
}

std::size_t NewsReader::MeasureLine() {
  std::size_t length = 0;
  ReadLineWith([&length](const char* /*bytes*/, std::size_t count) { length += count; });
  return length;
}

template <typename Store>
void NewsReader::ReadLineWith(Store&& store) {
  bool byte_ahead = !ended_ && position_ < block_size_ && block_[position_] != '\x1a';
  if (!byte_ahead && AtEnd()) Fail(ErrorCode::kInputPastEndOfFile);
  if (line_starts_ != nullptr) line_starts_->push_back(Offset());
  if (byte_ahead) {
    // Most lines: the line, its CR and its LF all in the block, with no byte to drop, and no LF
    // of the text right before the CR.
    std::size_t end = NextStopByte();
    if (end + 1 < block_size_ && block_[end] == '\r' && block_[end + 1] == kLineFeed &&
        (end == position_ || block_[end - 1] != kLineFeed)) {
      if (end > position_) store(&block_[position_], end - position_);
      position_ = end + 2;
      return;
    }
  }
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
    ReadLine(item.DateLine);
    ReadLine(item.Headline);
    for (;;) {
      if (item.Body.Count() == kMaxBodyLines) {
        // Line 1001 is read whole before the item is given up.
        std::string beyond;
        ReadLine(beyond);
        Fail(ErrorCode::kSubscriptOutOfRange);
      }
      ReadLineWith([&item](const char* bytes, std::size_t count) {
        if (count > kLongestNewsLine - item.Body.OpenLineLength()) {
          Fail(ErrorCode::kIllegalFunctionCall);
        }
        item.Body.ExtendLine(bytes, count);
      });
      if (IsEndMark(item.Body.EndLine())) return;
    }
  });
}

}  // namespace tiding
