/*
 * Passes output on once 16,384 bytes or more are gathered; a smaller rest waits for a call of
 * Flush.
 */
#include "check/output_sink.h"

namespace tiding::check {

void OutputSink::Write(std::string_view bytes) {
  gathered_ += bytes;
  if (gathered_.size() >= kGathered) Flush();
}

void OutputSink::Flush() {
  if (gathered_.empty()) return;
  host_.WriteStandardOutput(gathered_);
  gathered_.clear();
}

}  // namespace tiding::check
