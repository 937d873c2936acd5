/*
 * Small writes to standard output collect in a fixed block, which goes to the host's stream when
 * the next piece would not fit, when error text is about to be written, or at Finish. The error
 * sink holds a reference to the output sink for that purpose.
 */
#include "platform/standard_text.h"

#include <algorithm>

namespace tiding::platform {

StandardText::StandardText(TextSink& output, bool gather_output, TextSink& error)
    : output_(output, gather_output), error_(error, output_) {}

void StandardText::GatheredOutput::Write(std::string_view text) {
  if (!gather_) return target_.Write(text);
  if (size_ + text.size() > block_.size()) WriteOut();
  // The block is empty by now, so a piece of 8192 bytes or more goes straight through without
  // overtaking earlier text.
  if (text.size() >= block_.size()) return target_.Write(text);
  std::copy(text.begin(), text.end(), block_.begin() + static_cast<std::ptrdiff_t>(size_));
  size_ += text.size();
}

void StandardText::GatheredOutput::WriteOut() {
  if (size_ == 0) return;
  // Emptied first: after a write that fails, nothing writes the same text a second time.
  std::size_t size = size_;
  size_ = 0;
  target_.Write({block_.data(), size});
}

void StandardText::GatheredOutput::Finish() {
  if (finished_) return;
  // Set before the writes, so that a second call does nothing even when the first one threw.
  finished_ = true;
  WriteOut();
  target_.Finish();
}

void StandardText::ErrorAfterOutput::Write(std::string_view text) {
  output_.WriteOut();
  target_.Write(text);
}

}  // namespace tiding::platform
