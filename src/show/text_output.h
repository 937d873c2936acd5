// Where tiding-show's text goes: standard output, a file, or the sysop's terminal and its pager.
// Each is a TextSink; the text is gathered into pieces of a fixed size on its way, so that a
// row is not a write of its own.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/text_sink.h"

namespace tiding::show {

// Gathers the text into pieces of 64 KB for another sink.
class BufferedText final : public platform::TextSink {
 public:
  explicit BufferedText(platform::TextSink& target) : target_(target) {}

  void Write(std::string_view text) override;
  void Finish() override;

 private:
  platform::TextSink& target_;
  std::string held_;
};

class StandardOutputText final : public platform::TextSink {
 public:
  explicit StandardOutputText(platform::Host& host) : host_(host) {}

  void Write(std::string_view text) override { host_.StandardOutputText().Write(text); }
  // Standard output is finished once, at the program's end.
  void Finish() override {}

 private:
  platform::Host& host_;
};

// The page's file, open for writing, which its replacement closes. While a write of it runs,
// `writing` says so, for the message of its failure.
class FileText final : public platform::TextSink {
 public:
  FileText(platform::File& file, bool& writing) : file_(file), writing_(writing) {}

  void Write(std::string_view text) override {
    writing_ = true;
    file_.Write(text, Address::kNone);
    writing_ = false;
  }
  void Finish() override {}

 private:
  platform::File& file_;
  bool& writing_;
};

// Standard output, a terminal: text no taller than its screen is written there, and taller text
// goes through the pager. Until the text is as tall as the screen, it is held, at most a
// screen's rows of it; then the pager starts and the text streams to it. While it runs, the
// break keys are the pager's. A pager that cannot be started leaves the text to the terminal.
// Once the pager's user quits it, a write throws ReaderGone; Finish waits for its end, and fails
// when it did not show the text. Destroyed unfinished, after a failure, it waits for the pager's
// end without a word: the pager shows what it got until the sysop ends it.
class TerminalText final : public platform::TextSink {
 public:
  // No pager when `pager` is empty. `keep_colours`: the pager gets the colours even on a host
  // whose pagers show none (--color=always).
  TerminalText(platform::Host& host, std::string pager, std::size_t screen_rows, bool keep_colours);

  void Write(std::string_view text) override;
  void Finish() override;

 private:
  // The text held goes on to the pager, when it is taller than the screen, or to the terminal.
  void Release(bool taller);

  platform::Host& host_;
  std::string pager_command_;
  std::size_t screen_rows_;
  bool keep_colours_;
  std::string held_;
  std::size_t rows_held_ = 0;
  StandardOutputText standard_output_;
  std::unique_ptr<platform::TextSink> pager_;
  std::unique_ptr<BufferedText> destination_;  // once released
};

}  // namespace tiding::show
