#include "show/bulletin_parser.h"

#include <algorithm>
#include <array>

namespace tiding::show {
namespace {

constexpr char kEscape = '\x1b';
// The longest @-code and the most parameters and digits an escape sequence is read with.
constexpr std::size_t kLongestCode = 12;
constexpr std::size_t kMostParameters = 16;
constexpr int kLargestParameter = 9999;

int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

bool IsCodeCharacter(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
         (character >= '0' && character <= '9');
}

class Parser {
 public:
  Parser(std::string_view bytes, BulletinKind kind) : bytes_(bytes), kind_(kind) {}

  ParsedBulletin Run();

 private:
  // Each returns the number of bytes it took, or 0 when the bytes at `at` are not its kind.
  std::size_t AtCode(std::size_t at);
  std::size_t Escape(std::size_t at);
  void Control(char byte);
  void SelectGraphicRendition(const std::vector<int>& parameters);
  void ApplyColours();
  void Refuse(std::size_t at, std::size_t length);
  std::size_t EndOfEscape(std::size_t at) const;

  std::string_view bytes_;
  BulletinKind kind_;
  BulletinScreen screen_;
  std::vector<RefusedSequence> refused_;
  // The SGR state of an ANSI terminal: the colours in ANSI's order, and bold for bright.
  int ansi_foreground_ = 7;
  int ansi_background_ = 0;
  bool bold_ = false;
  bool reverse_ = false;
  int saved_row_ = 1;
  int saved_column_ = 1;
};

ParsedBulletin Parser::Run() {
  for (std::size_t at = 0; at < bytes_.size();) {
    char byte = bytes_[at];
    std::size_t taken = 0;
    if (byte == '@' && kind_ == BulletinKind::kWildcat) taken = AtCode(at);
    if (byte == kEscape) taken = Escape(at);
    if (taken > 0) {
      at += taken;
      continue;
    }
    if (byte == kEscape) Refuse(at, 1);
    if (static_cast<unsigned char>(byte) < 0x20 && byte != kEscape) {
      Control(byte);
    } else {
      screen_.Put(byte);
    }
    ++at;
  }
  return {screen_.Pages(), std::move(refused_)};
}

std::size_t Parser::AtCode(std::size_t at) {
  std::size_t end = at + 1;
  while (end < bytes_.size() && end - at <= kLongestCode && IsCodeCharacter(bytes_[end])) ++end;
  if (end >= bytes_.size() || bytes_[end] != '@' || end == at + 1) return 0;
  std::string_view code = bytes_.substr(at + 1, end - at - 1);
  int background = code.size() == 2 ? HexDigit(code[0]) : -1;
  int foreground = code.size() == 2 ? HexDigit(code[1]) : -1;
  if (background >= 0 && foreground >= 0) {
    screen_.SetColours(static_cast<PcColour>(foreground), static_cast<PcColour>(background));
  } else if (code == "CLS" || code == "cls") {
    screen_.Clear();
  } else if (code == "ENTER" || code == "enter") {
    // The board waits for the caller's Enter here; nothing shows.
  } else {
    Refuse(at, end - at + 1);
    return 0;
  }
  return end - at + 1;
}

std::size_t Parser::Escape(std::size_t at) {
  // ESC [, parameters of digits and semicolons, a final letter.
  if (at + 1 >= bytes_.size() || bytes_[at + 1] != '[') return 0;
  std::vector<int> parameters = {0};
  bool given = false;
  std::size_t end = at + 2;
  for (; end < bytes_.size(); ++end) {
    char byte = bytes_[end];
    if (byte >= '0' && byte <= '9') {
      parameters.back() = std::min(parameters.back() * 10 + (byte - '0'), kLargestParameter);
      given = true;
    } else if (byte == ';' && parameters.size() < kMostParameters) {
      parameters.push_back(0);
    } else {
      break;
    }
  }
  if (end >= bytes_.size()) return 0;
  int first = parameters[0];
  int count = given ? std::max(first, 1) : 1;
  switch (bytes_[end]) {
    case 'm':
      SelectGraphicRendition(parameters);
      break;
    case 'A':
      screen_.MoveBy(-count, 0);
      break;
    case 'B':
      screen_.MoveBy(count, 0);
      break;
    case 'C':
      screen_.MoveBy(0, count);
      break;
    case 'D':
      screen_.MoveBy(0, -count);
      break;
    case 'H':
    case 'f':
      screen_.MoveTo(std::max(first, 1), parameters.size() > 1 ? std::max(parameters[1], 1) : 1);
      break;
    case 'J':
      if (first > 2) return 0;
      screen_.EraseInPage(first);
      break;
    case 'K':
      if (first > 2) return 0;
      screen_.EraseInRow(first);
      break;
    case 's':
      saved_row_ = screen_.Row();
      saved_column_ = screen_.Column();
      break;
    case 'u':
      screen_.MoveTo(saved_row_, saved_column_);
      break;
    default:
      return 0;
  }
  return end - at + 1;
}

void Parser::Control(char byte) {
  switch (byte) {
    case '\r':
      screen_.CarriageReturn();
      break;
    case '\n':
      screen_.LineFeed();
      break;
    case '\b':
      screen_.Backspace();
      break;
    case '\t':
      screen_.Tab();
      break;
    case '\a':
      break;  // a bell rings; nothing shows
    default:
      screen_.Put(byte);  // the PC shows a glyph for it
  }
}

void Parser::SelectGraphicRendition(const std::vector<int>& parameters) {
  for (int parameter : parameters) {
    if (parameter == 0) {
      ansi_foreground_ = 7;
      ansi_background_ = 0;
      bold_ = false;
      reverse_ = false;
    } else if (parameter == 1) {
      bold_ = true;
    } else if (parameter == 22) {
      bold_ = false;
    } else if (parameter == 7) {
      reverse_ = true;
    } else if (parameter == 27) {
      reverse_ = false;
    } else if (parameter >= 30 && parameter <= 37) {
      ansi_foreground_ = parameter - 30;
    } else if (parameter == 39) {
      ansi_foreground_ = 7;
    } else if (parameter >= 40 && parameter <= 47) {
      ansi_background_ = parameter - 40;
    } else if (parameter == 49) {
      ansi_background_ = 0;
    } else if (parameter >= 90 && parameter <= 97) {
      ansi_foreground_ = parameter - 90;
      bold_ = true;
    }
    // Blinking, underlines and the rest change nothing on a PC's colours.
  }
  ApplyColours();
}

void Parser::ApplyColours() {
  PcColour foreground = PcColourOfAnsi(ansi_foreground_, bold_);
  PcColour background = PcColourOfAnsi(ansi_background_, false);
  if (reverse_) std::swap(foreground, background);
  screen_.SetColours(foreground, background);
}

void Parser::Refuse(std::size_t at, std::size_t length) {
  std::size_t end = at + std::min(length, bytes_.size() - at);
  if (bytes_[at] == kEscape) end = EndOfEscape(at);
  refused_.push_back({at, std::string(bytes_.substr(at, end - at))});
}

std::size_t Parser::EndOfEscape(std::size_t at) const {
  // For the report, the whole sequence: a string (ESC ] for a title or a hyperlink, ESC P and
  // the like) up to its BEL or ESC \, a control sequence (ESC [) up to its final byte, else
  // ESC and the byte after it; never more than a line's worth.
  constexpr std::size_t kLongestShown = 40;
  std::size_t limit = std::min(bytes_.size(), at + kLongestShown);
  if (at + 1 >= limit) return limit;
  char kind = bytes_[at + 1];
  std::size_t end = at + 2;
  if (kind == ']' || kind == 'P' || kind == '_' || kind == '^' || kind == 'X') {
    while (end < limit && bytes_[end] != '\a' && bytes_[end] != kEscape) ++end;
    if (end < limit && bytes_[end] == '\a') ++end;
    if (end + 1 < limit && bytes_[end] == kEscape && bytes_[end + 1] == '\\') end += 2;
    return end;
  }
  if (kind == '[') {
    while (end < limit && !(bytes_[end] >= 0x40 && bytes_[end] <= 0x7E)) ++end;
    return std::min(end + 1, limit);
  }
  return end;
}

}  // namespace

ParsedBulletin ParseBulletin(std::string_view bytes, BulletinKind kind) {
  return Parser(bytes, kind).Run();
}

}  // namespace tiding::show
