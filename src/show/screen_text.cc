/*
 * Builds each row whole in line_ and hands it to the sink in one write, with a colour sequence
 * only where a cell's colours differ from the cell before. Rows share no colour state, so each can
 * be written without regard to the last.
 */
#include "show/screen_text.h"

#include "base/cp437.h"

namespace tiding::show {
namespace {

constexpr std::string_view kClearMark = "── the screen is cleared here ──\n";

void AppendSgr(std::string& text, PcColour foreground, PcColour background) {
  text += "\x1b[0;";
  text += std::to_string(SgrForeground(foreground));
  text += ';';
  text += std::to_string(SgrBackground(background));
  text += 'm';
}

// The cells of a row that show anything: a blank on black at the end shows nothing.
std::size_t ShownCells(const ScreenRow& row) {
  std::size_t end = row.size();
  // "AB" and 78 black blanks give 2; blanks on blue are kept, and a row of black blanks gives 0.
  while (end > 0 && row[end - 1].Character == ' ' && row[end - 1].Background == PcColour::kBlack) {
    --end;
  }
  return end;
}

}  // namespace

void ScreenText::Row(const ScreenRow& row) {
  line_.clear();
  std::size_t shown = ShownCells(row);
  const ScreenCell* last = nullptr;
  for (std::size_t column = 0; column < shown; ++column) {
    const ScreenCell& cell = row[column];
    if (colour_ && (last == nullptr || last->Foreground != cell.Foreground ||
                    last->Background != cell.Background)) {
      AppendSgr(line_, cell.Foreground, cell.Background);
    }
    last = &cell;
    line_ += Cp437GlyphAsUtf8(static_cast<unsigned char>(cell.Character));
  }
  // Reset before the line end, so that a background does not run on past the row.
  if (colour_ && last != nullptr) line_ += "\x1b[0m";
  line_ += '\n';
  text_.Write(line_);
}

void ScreenText::Clear() { text_.Write(kClearMark); }

}  // namespace tiding::show
