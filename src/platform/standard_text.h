// The companions' standard output and standard error over the host's own two streams. Standard
// output that goes to a file or a pipe is gathered into blocks: a bulletin of millions of rows
// takes thousands of writes, not millions. Standard error is written at once, after whatever
// standard output holds so far, so that both keep their order in a file they share.
#pragma once

#include <array>
#include <cstddef>

#include "platform/text_sink.h"

namespace tiding::platform {

class StandardText {
 public:
  StandardText(TextSink& output, bool gather_output, TextSink& error);
  StandardText(const StandardText&) = delete;
  StandardText& operator=(const StandardText&) = delete;

  // Finish ends it once: it writes out what is gathered and ends the host's stream.
  TextSink& Output() { return output_; }
  // Finish writes out what standard output holds; standard error stays open for messages.
  TextSink& Error() { return error_; }

 private:
  class GatheredOutput final : public TextSink {
   public:
    GatheredOutput(TextSink& target, bool gather) : target_(target), gather_(gather) {}
    void Write(std::string_view text) override;
    void Finish() override;
    void WriteOut();

   private:
    TextSink& target_;
    bool gather_;
    bool finished_ = false;
    std::array<char, 8192> block_{};
    std::size_t size_ = 0;
  };

  class ErrorAfterOutput final : public TextSink {
   public:
    ErrorAfterOutput(TextSink& target, GatheredOutput& output) : target_(target), output_(output) {}
    void Write(std::string_view text) override;
    void Finish() override { output_.WriteOut(); }

   private:
    TextSink& target_;
    GatheredOutput& output_;
  };

  GatheredOutput output_;
  ErrorAfterOutput error_;
};

}  // namespace tiding::platform
