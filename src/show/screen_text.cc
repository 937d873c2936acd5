#include "show/screen_text.h"

#include "base/cp437.h"

namespace tiding::show {
namespace {

constexpr std::string_view kClearMark = "── the screen is cleared here ──";

std::string Sgr(PcColour foreground, PcColour background) {
  return "\x1b[0;" + std::to_string(SgrForeground(foreground)) + ";" +
         std::to_string(SgrBackground(background)) + "m";
}

// The cells of a row that show anything: a blank on black at the end shows nothing.
std::size_t ShownCells(const ScreenRow& row) {
  std::size_t end = row.size();
  while (end > 0 && row[end - 1].Character == ' ' && row[end - 1].Background == PcColour::kBlack) {
    --end;
  }
  return end;
}

}  // namespace

std::string ScreenText(const std::vector<ScreenPage>& pages, bool colour) {
  std::string text;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    if (page > 0) text += std::string(kClearMark) + "\n";
    for (const ScreenRow& row : pages[page].Rows) {
      std::size_t shown = ShownCells(row);
      const ScreenCell* last = nullptr;
      for (std::size_t column = 0; column < shown; ++column) {
        const ScreenCell& cell = row[column];
        if (colour && (last == nullptr || last->Foreground != cell.Foreground ||
                       last->Background != cell.Background)) {
          text += Sgr(cell.Foreground, cell.Background);
        }
        last = &cell;
        text += Cp437GlyphAsUtf8(static_cast<unsigned char>(cell.Character));
      }
      if (colour && last != nullptr) text += "\x1b[0m";
      text += "\n";
    }
  }
  return text;
}

std::size_t RowCount(const std::vector<ScreenPage>& pages) {
  std::size_t rows = pages.empty() ? 0 : pages.size() - 1;
  for (const ScreenPage& page : pages) rows += page.Rows.size();
  return rows;
}

}  // namespace tiding::show
