#include "show/screen_html.h"

#include <array>

#include "base/cp437.h"

namespace tiding::show {
namespace {

// The colours of the PC's text screen (VGA), by their numbers.
constexpr std::array<std::string_view, 16> kPalette = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

// Box characters join from row to row only where a line is as high as the font's cells: the
// height is the font size itself, and the fonts are ones whose box characters fill their cells.
constexpr std::string_view kStyleSheet =
    "body { margin: 0; padding: 16px; background: #000000; }\n"
    "pre.screen { margin: 0; width: 80ch; background: #000000; color: #aaaaaa;\n"
    "  font-family: \"DejaVu Sans Mono\", \"Cascadia Mono\", Consolas, \"Liberation Mono\",\n"
    "    \"Courier New\", monospace;\n"
    "  font-size: 16px; line-height: 1; font-variant-ligatures: none; }\n"
    "pre.screen span { display: inline; }\n"
    "hr.cleared { width: 80ch; margin: 8px 0; border: 0; border-top: 1px dashed #555555; }\n";

std::string ColourClasses() {
  std::string classes;
  for (std::size_t colour = 0; colour < kPalette.size(); ++colour) {
    classes += ".f" + std::to_string(colour) + " { color: " + std::string(kPalette[colour]) +
               "; }\n.b" + std::to_string(colour) +
               " { background: " + std::string(kPalette[colour]) + "; }\n";
  }
  return classes;
}

}  // namespace

std::string EscapedHtml(std::string_view cp437) {
  std::string escaped;
  for (char byte : cp437) {
    switch (byte) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += Cp437GlyphAsUtf8(static_cast<unsigned char>(byte));
    }
  }
  return escaped;
}

std::string ScreenHtml(const std::vector<ScreenPage>& pages, std::string_view title) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      EscapedHtml(title) + "</title>\n<style>\n" + std::string(kStyleSheet) + ColourClasses() +
      "</style>\n</head>\n<body>\n";
  for (std::size_t page = 0; page < pages.size(); ++page) {
    if (page > 0) html += "<hr class=\"cleared\" title=\"the screen is cleared here\">\n";
    html += "<pre class=\"screen\">";
    for (const ScreenRow& row : pages[page].Rows) {
      std::size_t column = 0;
      while (column < row.size()) {
        const ScreenCell& first = row[column];
        std::string text;
        while (column < row.size() && row[column].Foreground == first.Foreground &&
               row[column].Background == first.Background) {
          text += row[column++].Character;
        }
        // Black is the page's own background: a span of it would paint over the descenders of
        // the row above.
        std::string classes = "f" + std::to_string(NumberOf(first.Foreground));
        if (first.Background != PcColour::kBlack) {
          classes += " b" + std::to_string(NumberOf(first.Background));
        }
        html += "<span class=\"" + classes + "\">" + EscapedHtml(text) + "</span>";
      }
      html += "\n";
    }
    html += "</pre>\n";
  }
  return html + "</body>\n</html>\n";
}

}  // namespace tiding::show
