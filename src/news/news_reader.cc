#include "news/news_reader.h"

#include "platform/failure.h"

namespace tiding {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFile = '\x1a';

// The bytes that a line cannot simply store: CR, NUL and the end-of-file byte.
bool NeedsAttention(char byte) {
  return static_cast<unsigned char>(byte) <= 0x1a &&
         (byte == kCarriageReturn || byte == '\0' || byte == kEndOfFile);
}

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
  return block_size_ > 0;
}

bool NewsReader::TakeByte(char& byte) {
  if (ended_) return false;
  if (position_ == block_size_ && !ReadBlock()) {
    ended_ = true;
    return false;
  }
  if (block_[position_] == kEndOfFile) {
    ended_ = true;
    return false;
  }
  byte = block_[position_++];
  return true;
}

bool NewsReader::AtEnd() {
  char byte = 0;
  if (!TakeByte(byte)) return true;
  PutBack();
  return false;
}

void NewsReader::StoreInLine(std::string_view bytes) {
  if (bytes.size() > kLongestNewsLine - line_.size()) Fail(ErrorCode::kIllegalFunctionCall);
  line_.append(bytes);
}

std::string_view NewsReader::ReadLine() {
  line_.clear();
  if (AtEnd()) Fail(ErrorCode::kInputPastEndOfFile);
  bool after_stored_line_feed = false;
  for (;;) {
    // The file ended: the line is complete with what it holds.
    if (ended_ || (position_ == block_size_ && !ReadBlock())) {
      ended_ = true;
      return line_;
    }
    // Ordinary bytes, LF among them, are stored a run at a time.
    std::size_t run_end = position_;
    while (run_end < block_size_ && !NeedsAttention(block_[run_end])) ++run_end;
    if (run_end > position_) {
      StoreInLine(std::string_view(&block_[position_], run_end - position_));
      after_stored_line_feed = block_[run_end - 1] == kLineFeed;
      position_ = run_end;
      continue;
    }
    char byte = 0;
    if (!TakeByte(byte)) continue;  // the end-of-file byte
    if (byte == '\0') {
      after_stored_line_feed = false;
    } else if (after_stored_line_feed) {  // LF CR inside a line: both are text
      StoreInLine(std::string_view(&byte, 1));
      after_stored_line_feed = false;
    } else {  // CR ends the line, and takes an LF that follows it
      if (TakeByte(byte) && byte != kLineFeed) PutBack();
      return line_;
    }
  }
}

NewsItem NewsReader::ReadItem() {
  return MakingTexts([this] {
    NewsItem item;
    item.DateLine = ReadLine();
    item.Headline = ReadLine();
    for (;;) {
      std::string_view line = ReadLine();
      if (item.Body.Count() == MaxBodyLines) Fail(ErrorCode::kSubscriptOutOfRange);
      item.Body.Append(line);
      if (IsEndMark(line)) return item;
    }
  });
}

}  // namespace tiding
