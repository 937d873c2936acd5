// Arbitrary bytes as a bulletin of either style, fed in pieces to the parser, read onto the
// screen and shown as terminal text and as a web page. Nothing may crash, and nothing of the
// bulletin may reach the terminal as a sequence: the text holds UTF-8, LF and the SGR colour
// sequences that tiding-show makes, and the page no tag that came from the bulletin.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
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

// The text of every write, in one string.
class Gathered final : public tiding::platform::TextSink {
 public:
  void Write(std::string_view text) override { Text.append(text); }
  void Finish() override {}
  std::string Text;
};

class NoRefusals final : public tiding::show::RefusalSink {
 public:
  void Refused(const tiding::show::RefusedSequence& /*sequence*/) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tiding::show;
  using tiding::BulletinKind;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first byte chooses the screen's rows and the size of the pieces the bulletin is fed in.
  std::size_t rows = size > 0 ? data[0] % 30 + 1 : tiding::kScreenRows;
  std::size_t piece = size > 0 ? data[0] % 97 + 1 : 1;
  for (BulletinKind kind : {BulletinKind::kWildcat, BulletinKind::kAnsi}) {
    Gathered colour_text, plain_text, html_text;
    ScreenText colour(colour_text, true);
    ScreenText plain(plain_text, false);
    ScreenHtml html(html_text, bytes);
    // One screen for each output, each fed the same pieces.
    for (RowSink* rows_to : std::initializer_list<RowSink*>{&colour, &plain, &html}) {
      BulletinScreen screen(*rows_to, static_cast<int>(rows));
      NoRefusals refusals;
      BulletinParser parser(kind, screen, refusals);
      for (std::size_t at = 0; at < bytes.size(); at += piece) parser.Feed(bytes.substr(at, piece));
      parser.Finish();
    }
    html.Finish();
    CheckText(colour_text.Text);
    CheckText(plain_text.Text);
    const std::string& page = html_text.Text;
    // Every tag is one of the page's own.
    for (std::size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
      std::string_view tag = std::string_view(page).substr(at, 12);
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
