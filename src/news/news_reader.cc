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
  MarkStopBytes(block_.data(), block_size_, stop_marks_);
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

// Most lines: the line, its CR and its LF all in the block, with no byte to drop, and no LF of
// the text right before the CR, which would make the CR text.
bool NewsReader::WholeLineAhead(std::size_t& end) const {
  end = NextStopByte();
  return end + 1 < block_size_ && block_[end] == '\r' && block_[end + 1] == kLineFeed &&
         (end == position_ || block_[end - 1] != kLineFeed);
}

bool NewsReader::ReadWholeBodyLines(BodyLines& body) {
  const char* first = &block_[position_];
  bool end_mark = false;
  std::size_t end = 0;
  while (body.Count() < kMaxBodyLines && WholeLineAhead(end)) {
    if (line_starts_ != nullptr) line_starts_->push_back(Offset());
    std::string_view line(&block_[position_], end - position_);
    body.NoteLine(line.size());
    position_ = end + 2;
    if (IsEndMark(line)) {
      end_mark = true;
      break;
    }
  }
  body.CopyNotedLines(first);
  return end_mark;
}

template <typename Store>
void NewsReader::ReadLineWith(Store&& store) {
  bool byte_ahead = !ended_ && position_ < block_size_ && block_[position_] != '\x1a';
  if (!byte_ahead && AtEnd()) Fail(ErrorCode::kInputPastEndOfFile);
  if (line_starts_ != nullptr) line_starts_->push_back(Offset());
  std::size_t end = 0;
  if (byte_ahead && WholeLineAhead(end)) {
    if (end > position_) store(&block_[position_], end - position_);
    position_ = end + 2;
    return;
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
      if (ReadWholeBodyLines(item.Body)) return;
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
