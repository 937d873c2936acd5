// Arbitrary bytes as a bulletin of either style, read onto the screen and shown as terminal text
// and as a web page. Nothing may crash, and nothing of the bulletin may reach the terminal as a
// sequence: the text holds UTF-8, LF and the SGR colour sequences that tiding-show makes, and
// the page no tag that came from the bulletin.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "show/bulletin_parser.h"
#include "show/screen_html.h"
#include "show/screen_text.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

// ESC [ 0 m, or ESC [ 0 ; digits ; digits m: the sequences the screen's text is made with.
bool IsOwnSequence(std::string_view sequence) {
  if (sequence == "\x1b[0m") return true;
  if (!sequence.starts_with("\x1b[0;") || !sequence.ends_with('m')) return false;
  std::string_view numbers = sequence.substr(4, sequence.size() - 5);
  std::size_t semicolon = numbers.find(';');
  return semicolon != std::string_view::npos &&
         numbers.find_first_not_of("0123456789;") == std::string_view::npos &&
         numbers.find(';', semicolon + 1) == std::string_view::npos;
}

void CheckText(const std::string& text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    auto byte = static_cast<unsigned char>(text[at]);
    if (byte == 0x1b) {
      std::size_t end = text.find('m', at);
      Check(end != std::string::npos &&
            IsOwnSequence(std::string_view(text).substr(at, end - at + 1)));
      at = end;
    } else {
      Check(byte == '\n' || (byte >= 0x20 && byte != 0x7f));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tiding::show;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (BulletinKind kind : {BulletinKind::kWildcat, BulletinKind::kAnsi}) {
    ParsedBulletin screen = ParseBulletin(bytes, kind);
    for (const ScreenPage& page : screen.Pages) {
      for (const ScreenRow& row : page.Rows) Check(row.size() == kScreenColumns);
    }
    CheckText(ScreenText(screen.Pages, true));
    CheckText(ScreenText(screen.Pages, false));
    std::string html = ScreenHtml(screen.Pages, bytes);
    // Every tag is one of the page's own.
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
      std::string_view tag = std::string_view(html).substr(at, 12);
      Check(tag.starts_with("<!DOCTYPE") || tag.starts_with("<html") || tag.starts_with("</html") ||
            tag.starts_with("<head") || tag.starts_with("</head") || tag.starts_with("<meta") ||
            tag.starts_with("<title>") || tag.starts_with("</title>") ||
            tag.starts_with("<style>") || tag.starts_with("</style>") ||
            tag.starts_with("<body>") || tag.starts_with("</body>") ||
            tag.starts_with("<pre class") || tag.starts_with("</pre>") ||
            tag.starts_with("<span class") || tag.starts_with("</span>") ||
            tag.starts_with("<hr class"));
    }
  }
  return 0;
}
