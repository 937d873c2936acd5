/*
 * Cuts a file's bytes into lines, block by block, and has the mender write each one. Feed sets up
 * the mender, and a decoder for UTF-16, at its first bytes; Finish ends the lines unless a 1Ah
 * already did.
 */
#include "check/mending_stream.h"

namespace tiding::check {

void MendingStream::Feed(std::string_view bytes, std::string& mended, std::vector<Fix>& fixes) {
  if (bytes.empty()) return;
  if (!mender_) {
    // Judged once, from the first block that is not empty.
    FileStart start = JudgeFileStart(bytes);
    mender_.emplace(SourceOf(start, from_windows_1252_));
    if (start.Encoding == FileEncoding::kUtf16) utf16_.emplace(start.Order);
  }
  if (past_text_) {
    mended += bytes;
    return;
  }
  if (utf16_) {
    decoded_.clear();
    utf16_->Decode(bytes, decoded_);
    Lines(decoded_, mended, fixes);
    return;
  }
  std::size_t end = bytes.find('\x1a');
  Lines(bytes.substr(0, end), mended, fixes);
  if (end != std::string_view::npos) {
    // The last line may still be waiting for its end, so it must come out before the bytes that
    // follow it.
    EndLines(mended, fixes);
    mended += bytes.substr(end);
  }
}

void MendingStream::Finish(std::string& mended, std::vector<Fix>& fixes) {
  if (utf16_ && !past_text_) {
    decoded_.clear();
    utf16_->Finish(decoded_);
    Lines(decoded_, mended, fixes);
  }
  EndLines(mended, fixes);
}

void MendingStream::Lines(std::string_view text, std::string& mended, std::vector<Fix>& fixes) {
  lines_.Feed(text, [&](std::string_view line, LineEnd end) {
    if (source_line_) source_line_(line, end);
    mender_->TakeLine(line, end, mended, fixes);
  });
}

void MendingStream::EndLines(std::string& mended, std::vector<Fix>& fixes) {
  // Finish also comes here after a 1Ah, when the lines are already ended.
  if (past_text_) return;
  past_text_ = true;
  if (!mender_) return;  // an empty file
  lines_.Finish([&](std::string_view line, LineEnd end) {
    if (source_line_) source_line_(line, end);
    mender_->TakeLine(line, end, mended, fixes);
  });
  mender_->Finish(fixes);
}

}  // namespace tiding::check
