/*
 * Gathers text into pieces of at least 64 KB for another sink, and holds back a terminal's text
 * until its rows decide between pager and terminal. After that decision, text passes through such
 * a gathering sink to the one chosen.
 */
#include "show/text_output.h"

#include <algorithm>

namespace tiding::show {
namespace {

constexpr std::size_t kPiece = std::size_t{64} * 1024;

}  // namespace

void BufferedText::Write(std::string_view text) {
  held_.append(text);
  if (held_.size() < kPiece) return;
  target_.Write(held_);
  held_.clear();
}

void BufferedText::Finish() {
  if (!held_.empty()) target_.Write(held_);
  held_.clear();
  target_.Finish();
}

TerminalText::TerminalText(platform::Host& host, std::string pager, std::size_t screen_rows,
                           bool keep_colours)
    : host_(host),
      pager_command_(std::move(pager)),
      screen_rows_(screen_rows),
      keep_colours_(keep_colours),
      standard_output_(host) {}

void TerminalText::Write(std::string_view text) {
  if (destination_) return destination_->Write(text);
  held_.append(text);
  rows_held_ += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  // Rows are counted by newlines: on a screen of 25 rows the 25th newline counts as taller, while
  // text that finishes with 24 goes straight to the terminal.
  if (rows_held_ >= screen_rows_) Release(true);
}

void TerminalText::Finish() {
  if (!destination_) Release(false);
  destination_->Finish();
}

void TerminalText::Release(bool taller) {
  if (taller && !pager_command_.empty()) pager_ = host_.StartPager(pager_command_, keep_colours_);
  platform::TextSink& target =
      pager_ ? *pager_ : static_cast<platform::TextSink&>(standard_output_);
  destination_ = std::make_unique<BufferedText>(target);
  // The first screen is shown at once, however slowly the rest comes.
  std::string first_screen;
  first_screen.swap(held_);
  target.Write(first_screen);
}

}  // namespace tiding::show
