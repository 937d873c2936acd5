#include "base/visible_text.h"

namespace tiding {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

void AppendByteEscape(std::string& to, unsigned char byte) {
  to += "\\x";
  to += kHexDigits[byte >> 4U];
  to += kHexDigits[byte & 0xFU];
}

// Four digits are enough, as the highest control point is U+2069: U+202E gives 2, 0, 2, E.
void AppendCodePointEscape(std::string& to, char32_t point) {
  to += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) to += kHexDigits[(point >> shift) & 0xFU];
}

// Appends the character at `at` as it is shown, escaped or not, and gives its length in bytes.
std::size_t AppendShown(std::string& to, std::string_view text, std::size_t at) {
  auto byte = static_cast<unsigned char>(text[at]);
  std::size_t length = Utf8SequenceAt(text, at);
  // ASCII controls are caught here, before the code point test that would also match them, so they
  // get the two-digit form. A broken sequence gives up one byte only, and the next is tried as a
  // new start.
  if (length == 0 || (length == 1 && (byte < 0x20 || byte == 0x7F))) {
    AppendByteEscape(to, byte);
    return 1;
  }
  std::string_view sequence = text.substr(at, length);
  char32_t point = CodePointOf(sequence);
  if (IsControlCodePoint(point)) {
    AppendCodePointEscape(to, point);
  } else {
    to += sequence;
  }
  return length;
}

// Whether a shell takes the byte as it is in a word, given the punctuation it takes so: anything
// else in a name makes it quoted.
bool IsPlainInAWord(char byte, std::string_view plain_punctuation) {
  auto code = static_cast<unsigned char>(byte);
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || code >= 0x80 ||
         plain_punctuation.find(byte) != std::string_view::npos;
}

bool NeedsQuotes(std::string_view name, std::string_view plain_punctuation) {
  if (name.empty()) return true;
  for (std::size_t at = 0; at < name.size();) {
    if (!IsPlainInAWord(name[at], plain_punctuation)) return true;
    std::size_t length = Utf8SequenceAt(name, at);
    if (length == 0 || IsControlCodePoint(CodePointOf(name.substr(at, length)))) return true;
    at += length;
  }
  return false;
}

}  // namespace

std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at) {
  auto byte = [&](std::size_t index) { return static_cast<unsigned char>(bytes[index]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms, and 0xF5
  // up would pass U+10FFFF.
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || at + length > bytes.size()) return 0;
  for (std::size_t index = at + 1; index < at + length; ++index) {
    if ((byte(index) & 0xC0U) != 0x80U) return 0;
  }
  unsigned char second = byte(at + 1);
  // Some leads narrow the second byte: after 0xE0 and 0xF0 a low one is overlong, after 0xED a
  // high one is a surrogate, after 0xF4 a high one passes U+10FFFF.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
    return 0;
  }
  return length;
}

char32_t CodePointOf(std::string_view sequence) {
  auto byte = [&](std::size_t index) { return static_cast<unsigned char>(sequence[index]); };
  if (sequence.size() == 1) return byte(0);
  // The mask drops the lead's length bits, leaving 5, 4 or 3 for sizes 2, 3 and 4. E2 80 AE goes
  // 0x2, 0x80, 0x202E.
  char32_t point = byte(0) & (0x7FU >> sequence.size());
  for (std::size_t index = 1; index < sequence.size(); ++index) {
    point = point << 6U | (byte(index) & 0x3FU);
  }
  return point;
}

bool IsControlCodePoint(char32_t point) {
  return point < 0x20 || (point >= 0x7F && point <= 0x9F) || point == 0x061C || point == 0x200E ||
         point == 0x200F || (point >= 0x202A && point <= 0x202E) ||
         (point >= 0x2066 && point <= 0x2069) || point == 0x2028 || point == 0x2029;
}

std::string EscapeControls(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) at += AppendShown(shown, text, at);
  return shown;
}

std::string PosixShellWord(std::string_view name) {
  if (!NeedsQuotes(name, "%+,-./:=@_^\\")) return std::string(name);
  // Runs of plain characters go between single quotes, controls between $' and ', and a quote
  // stands alone, escaped: a shell reads the whole back as the name.
  enum class Run { kNone, kQuoted, kEscaped } run = Run::kNone;
  std::string shown;
  auto enter = [&](Run next, std::string_view opening) {
    if (run == next) return;
    if (run != Run::kNone) shown += '\'';
    shown += opening;
    run = next;
  };
  for (std::size_t at = 0; at < name.size();) {
    std::size_t length = Utf8SequenceAt(name, at);
    bool control = length == 0 || IsControlCodePoint(CodePointOf(name.substr(at, length)));
    if (name[at] == '\'') {
      enter(Run::kNone, "");
      shown += "\\'";
      ++at;
    } else if (control) {
      enter(Run::kEscaped, "$'");
      at += AppendShown(shown, name, at);
    } else {
      enter(Run::kQuoted, "'");
      shown += name.substr(at, length);
      at += length;
    }
  }
  if (run != Run::kNone) shown += '\'';
  if (shown.empty()) shown = "''";
  return shown;
}

std::string CmdWord(std::string_view name) {
  // cmd splits words at blanks, commas, semicolons and equals signs, and acts on & | < > ^ ( );
  // between double quotes it takes them all as they are.
  if (!NeedsQuotes(name, "+-./:@_\\#$[]{}~'`")) return std::string(name);
  return "\"" + EscapeControls(name) + "\"";
}

}  // namespace tiding
