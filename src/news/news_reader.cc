#include "news/news_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

#include "base/failure.h"

namespace tiding {

void NewsReader::Open(std::string_view name) {
  file_ = host_.OpenForReading(name, Address::kOpenNewsFile);
}

void NewsReader::Close() {
  if (!file_) return;
  std::unique_ptr<platform::File> file = std::move(file_);
  file->Close(Address::kCloseNewsFile);
}

bool NewsReader::ReadBlock() {
  block_size_ = file_->Read(std::span(block_).first(kBlockSize), Address::kReadNewsFile);
  position_ = 0;
  if (block_size_ == 0) ended_ = true;
  MarkControlBytes(block_.data(), block_size_, control_marks_);
  // A NUL after the block: a search for line ends stops there as at any NUL.
  block_[block_size_] = kNul;
  return block_size_ > 0;
}

// The line rules, for the rest of a line, as the manual page states them:
//   CR ends the line, and an LF right after it goes with it; but a CR right after an LF that
//     was stored is text.
//   LF is text.
//   NUL is dropped.
//   The end of the file ends the line; so does a 1Ah byte, which ends the file.
//   Any other byte is text.
// Text comes a run at a time: every byte up to the next CR, NUL or 1Ah.
template <typename Store>
void NewsReader::ReadLineByTheRules(Store&& store) {
  bool after_stored_line_feed = false;
  for (;;) {
    if (ended_ || (position_ == block_size_ && !ReadBlock())) return;
    const std::size_t text_end = NextStopByte();
    if (text_end > position_) {
      store(&block_[position_], text_end - position_);
      after_stored_line_feed = block_[text_end - 1] == kLineFeed;
      position_ = text_end;
      continue;
    }
    const char byte = block_[position_];
    if (byte == kEndOfFileByte) {
      ended_ = true;
      return;
    }
    ++position_;
    if (byte == kNul) {
      after_stored_line_feed = false;
    } else if (after_stored_line_feed) {  // the CR of an LF CR
      store(&block_[position_ - 1], 1);
      after_stored_line_feed = false;
    } else {  // the CR that ends the line
      char next = 0;
      if (TakeByte(next) && next != kLineFeed) PutBack();
      return;
    }
  }
}

bool NewsReader::ReadPlainLines(ItemLines& lines) {
  const std::size_t first = position_;
  const PlainLines found = FindPlainLines(lines.StartsAfterTheLast(), lines.Size(), lines.Count());
  lines.AddWholeLines(&block_[first], found.Count);
  return found.EndMark;
}

NewsReader::PlainLines NewsReader::FindPlainLines(std::uint32_t* ends, std::size_t text_size,
                                                  std::size_t lines_before) {
  // A line needs none of the rules when the first byte from its start that a rule concerns is
  // the CR of its CR LF, inside the block. The control bytes are taken in order from the marks:
  // most are the CR and LF of a line, and the others, a tab or an escape, are text. The NUL
  // after the block ends the pass there.
  const char* block = block_.data();
  const std::size_t first = position_;
  const std::size_t room = kMostItemLines - lines_before;
  const std::size_t first_body_line = kHeadingLines - std::min(lines_before, kHeadingLines);
  std::size_t start = first;
  std::size_t taken = 0;
  bool end_mark = false;
  std::size_t word = start / 64;
  std::uint64_t bits = control_marks_[word] & (~std::uint64_t{0} << (start % 64));
  while (taken < room) {
    while (bits == 0) bits = control_marks_[++word];
    const std::size_t at = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    bits &= bits - 1;
    if (block[at] != kCarriageReturn) {
      // The LF of the line before can begin a word of marks, before this line's start.
      if (IsLineRuleByte(block[at]) && at >= start) break;
      continue;
    }
    if (block[at + 1] != kLineFeed) break;
    bits &= bits - 1;  // the LF's, when it is in the same word
    ends[taken] = static_cast<std::uint32_t>(text_size + (at + 2 - first));
    // EndsItem, with the byte that few lines begin with looked at first.
    end_mark = block[start] == kEndMark[0] && taken >= first_body_line &&
               IsEndMark(std::string_view(block + start, at - start));
    start = at + 2;
    ++taken;
    if (end_mark) break;
  }
  position_ = start;
  return {taken, end_mark};
}

bool NewsReader::ReadItem(NewsItem& item) {
  stopped_ = false;
  try {
    return ReadItemLines(item);
  } catch (const std::bad_alloc&) {
    // Out of memory inside a reporter's own work is no stop of the item.
    if (stopped_) throw;
    Stop({.What = Cause::kOutOfStringSpace});
    ReadOnFromLine(item.Lines.Count(), false);
    return false;
  }
}

bool NewsReader::ReadItemLines(NewsItem& item) {
  item.Clear();
  ItemLines& lines = item.Lines;
  for (;;) {
    if (ReadPlainLines(lines)) return true;
    // Any other line goes whole to the rules.
    const std::size_t line = lines.Count();
    if (AtEnd()) {
      Stop({.What = Cause::kNewsEndsInsideItem, .Line = line});
      return false;
    }
    std::size_t long_line = 0;  // once the line is too long: its bytes so far
    ReadLineByTheRules([&](const char* bytes, std::size_t count) {
      if (long_line != 0 || count > kLongestNewsLine - lines.OpenLineLength()) [[unlikely]] {
        long_line = ReadOnLongLine(lines, line, long_line, {bytes, count});
        return;
      }
      lines.ExtendLine(bytes, count);
    });
    const std::string_view text = lines.EndLine();
    if (long_line != 0) {
      reporter_->LineEnded();
      Stop({.What = Cause::kNewsLineTooLong, .Line = line, .Length = long_line});
      // The line beyond the most is read whole before the item is given up.
      if (line == kMostItemLines) {
        Stop({.What = Cause::kTooManyLines, .Line = line - 1});
      }
      if (!EndsItem(line, text)) {
        ReadOnFromLine(line + 1, line == kMostItemLines);
      }
      return false;
    }
    // An item has room for kMaxBodyLines body lines, the last its end-mark line. The line
    // after them is read whole before the item fails; the first text line too many is the
    // last one it has room for.
    if (line == kMostItemLines) {
      Stop({.What = Cause::kTooManyLines, .Line = line - 1});
      if (!EndsItem(line, text)) ReadOnFromLine(line + 1, true);
      return false;
    }
    if (EndsItem(line, text)) return true;
  }
}

std::size_t NewsReader::ReadOnLongLine(const ItemLines& lines, std::size_t line, std::size_t length,
                                       std::string_view bytes) {
  if (length == 0) {
    if (reporter_ == nullptr) Stop({.What = Cause::kNewsLineTooLong, .Line = line});
    // What the item keeps of the line is the start of what is read on.
    stopped_ = true;
    length = lines.OpenLineLength();
    reporter_->ReadOn({lines.OpenLine(), length});
  }
  reporter_->ReadOn(bytes);
  return length + bytes.size();
}

void NewsReader::Stop(FailureCause cause) {
  Address where = cause.What == Cause::kNewsEndsInsideItem ? Address::kNewsEndsInsideItem
                  : cause.What == Cause::kNewsLineTooLong  ? Address::kNewsLineTooLong
                  : cause.What == Cause::kTooManyLines     ? Address::kTooManyLines
                                                           : Address::kItemText;
  if (reporter_ == nullptr) Fail(cause, where);
  stopped_ = true;
  reporter_->Stopped(Failure(cause, where));
}

void NewsReader::ReadOnFromLine(std::size_t line, bool too_many_reported) {
  // As tiding reads the rest once the item is mended: the lines too long, the first line too
  // many and the end of the file before the end-mark line are the further places it stops.
  for (;; ++line) {
    if (AtEnd()) {
      Stop({.What = Cause::kNewsEndsInsideItem, .Line = line});
      return;
    }
    std::size_t length = 0;
    std::array<char, kEndMark.size()> first{};
    ReadLineByTheRules([&](const char* bytes, std::size_t count) {
      if (length < first.size()) {
        std::copy_n(bytes, std::min(count, first.size() - length), first.begin() + length);
      }
      length += count;
      reporter_->ReadOn({bytes, count});
    });
    reporter_->LineEnded();
    if (line == kMostItemLines && !too_many_reported) {
      Stop({.What = Cause::kTooManyLines, .Line = line - 1});
      too_many_reported = true;
    }
    if (length > kLongestNewsLine) {
      Stop({.What = Cause::kNewsLineTooLong, .Line = line, .Length = length});
    }
    if (EndsItem(line, {first.data(), std::min(length, first.size())})) {
      return;
    }
  }
}

}  // namespace tiding
