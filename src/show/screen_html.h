// A bulletin's screen as one standalone HTML page, written row by row: no script and nothing
// from elsewhere, the 80 columns in the 16 PC colours, the glyphs as Unicode, and every text
// escaped.
#pragma once

#include <string>
#include <string_view>

#include "platform/text_sink.h"
#include "show/bulletin_screen.h"

namespace tiding::show {

class ScreenHtml final : public RowSink {
 public:
  // Writes the page's head, with the title: UTF-8, its controls shown as escapes.
  ScreenHtml(platform::TextSink& html, std::string_view title);

  void Row(const ScreenRow& row) override;
  // A clear between pages shows as a rule.
  void Clear() override;
  // Ends the page, after the last row.
  void Finish();

 private:
  platform::TextSink& html_;
  std::string line_;  // the row's spans, made in place
};

// UTF-8 text escaped for HTML.
std::string EscapedHtml(std::string_view utf8);

}  // namespace tiding::show
