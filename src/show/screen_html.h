// A bulletin's screen as one standalone HTML page: no script and nothing from elsewhere, the 80
// columns in the 16 PC colours, the glyphs as Unicode, and every text escaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "show/bulletin_screen.h"

namespace tiding::show {

std::string ScreenHtml(const std::vector<ScreenPage>& pages, std::string_view title);

// The text escaped for HTML, in UTF-8 from code page 437.
std::string EscapedHtml(std::string_view cp437);

}  // namespace tiding::show
