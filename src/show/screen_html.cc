#include "show/screen_html.h"

#include <array>

#include "base/cp437.h"
#include "base/visible_text.h"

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

void AppendEscaped(std::string& html, std::string_view utf8) {
  for (char byte : utf8) {
    switch (byte) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '\'':
        html += "&#39;";
        break;
      default:
        html += byte;
    }
  }
}

}  // namespace

std::string EscapedHtml(std::string_view utf8) {
  std::string escaped;
  AppendEscaped(escaped, utf8);
  return escaped;
}

ScreenHtml::ScreenHtml(platform::TextSink& html, std::string_view title) : html_(html) {
  html_.Write("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
              EscapedHtml(EscapeControls(title)) + "</title>\n<style>\n" +
              std::string(kStyleSheet) + ColourClasses() +
              "</style>\n</head>\n<body>\n<pre class=\"screen\">");
}

void ScreenHtml::Row(const ScreenRow& row) {
  line_.clear();
  std::size_t column = 0;
  while (column < row.size()) {
    const ScreenCell& first = row[column];
    // Black is the page's own background: a span of it would paint over the descenders of the
    // row above.
    line_ += "<span class=\"f";
    line_ += std::to_string(NumberOf(first.Foreground));
    if (first.Background != PcColour::kBlack) {
      line_ += " b";
      line_ += std::to_string(NumberOf(first.Background));
    }
    line_ += "\">";
    while (column < row.size() && row[column].Foreground == first.Foreground &&
           row[column].Background == first.Background) {
      AppendEscaped(line_, Cp437GlyphAsUtf8(static_cast<unsigned char>(row[column++].Character)));
    }
    line_ += "</span>";
  }
  line_ += '\n';
  html_.Write(line_);
}

void ScreenHtml::Clear() {
  html_.Write(
      "</pre>\n<hr class=\"cleared\" title=\"the screen is cleared here\">\n<pre "
      "class=\"screen\">");
}

void ScreenHtml::Finish() { html_.Write("</pre>\n</body>\n</html>\n"); }

}  // namespace tiding::show
