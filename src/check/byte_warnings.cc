// The warnings about the bytes of a news file, found by reading them as bytes: the lines the
// reader would make of them are not needed. Only the bytes before the first 1Ah are looked at,
// as Tiding reads no further.
#include <string>

#include "base/cp437.h"
#include "base/text_positions.h"
#include "check/news_check.h"
#include "check/shown_text.h"

namespace tiding::check {
namespace {

// The length of the UTF-8 sequence of two to four bytes that starts at `at`, or 0.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at) {
  auto byte = [&](std::size_t index) { return static_cast<unsigned char>(bytes[index]); };
  unsigned char lead = byte(at);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || at + length > bytes.size()) return 0;
  for (std::size_t index = at + 1; index < at + length; ++index) {
    if ((byte(index) & 0xC0U) != 0x80U) return 0;
  }
  // No overlong forms, surrogates or code points beyond Unicode's.
  unsigned char second = byte(at + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
    return 0;
  }
  return length;
}

// The code point of a valid sequence.
char32_t CodePointOf(std::string_view sequence) {
  auto byte = [&](std::size_t index) { return static_cast<unsigned char>(sequence[index]); };
  char32_t point = byte(0) & (0x7FU >> sequence.size());
  for (std::size_t index = 1; index < sequence.size(); ++index) {
    point = point << 6 | (byte(index) & 0x3FU);
  }
  return point;
}

// What an editor that saves UTF-8 writes for a board's text: accented letters, dashes, quotes,
// the euro sign, arrows, box characters. Code page 437 text makes valid UTF-8 too, now and then
// (the bytes of "═╗" are U+037B), but seldom one of these.
bool IsLikelyText(char32_t point) {
  return (point >= 0xA0 && point <= 0x24F) || (point >= 0x2000 && point <= 0x20CF) ||
         (point >= 0x2100 && point <= 0x21FF) || (point >= 0x2500 && point <= 0x25FF);
}

// Whether the bytes were saved as UTF-8: every byte above 7Fh is part of a valid sequence, and
// some sequence is text of the kind above.
bool IsUtf8Text(std::string_view bytes) {
  bool text = false;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) continue;
    std::size_t length = Utf8SequenceAt(bytes, at);
    if (length == 0) return false;
    text = text || IsLikelyText(CodePointOf(bytes.substr(at, length)));
    at += length - 1;
  }
  return text;
}

class ByteChecker {
 public:
  explicit ByteChecker(std::string_view news) : news_(news), positions_(news) {}

  std::vector<Finding> Run();

 private:
  void Warning(std::uint64_t offset, const std::string& code, const std::string& message) {
    findings_.push_back({Severity::kWarning, code, offset, message, {}, {}});
  }
  // Once per editor line and code: a line full of tabs is one finding.
  bool FirstOnItsLine(std::uint64_t offset, const std::string& code);

  std::string_view news_;
  TextPositions positions_;
  std::vector<Finding> findings_;
};

bool ByteChecker::FirstOnItsLine(std::uint64_t offset, const std::string& code) {
  std::uint64_t line = positions_.At(offset).Line;
  for (std::size_t index = findings_.size(); index-- > 0;) {
    if (positions_.At(findings_[index].Offset).Line != line) break;
    if (findings_[index].Code == code) return false;
  }
  return true;
}

std::vector<Finding> ByteChecker::Run() {
  if (news_.empty()) {
    Warning(0, "empty-file", "the file is empty; the bulletin will hold no news");
    return std::move(findings_);
  }
  std::size_t end = news_.find('\x1a');
  if (end != std::string_view::npos && end + 1 < news_.size()) {
    Warning(end, "end-of-file-byte",
            "this Ctrl-Z byte (1Ah) ends the file for Tiding; the " +
                Number(news_.size() - end - 1) + " bytes after it are never read");
  }
  std::string_view read = news_.substr(0, end);
  bool utf8 = IsUtf8Text(read);
  std::size_t lone_line_feeds = 0;
  std::uint64_t first_lone_line_feed = 0;
  for (std::size_t at = 0; at < read.size(); ++at) {
    char byte = read[at];
    if (byte == '\n' && (at == 0 || read[at - 1] != '\r')) {
      if (lone_line_feeds++ == 0) first_lone_line_feed = at;
    } else if (byte == '\t' && FirstOnItsLine(at, "tab")) {
      Warning(at, "tab", "a tab, which every terminal shows differently; use blanks");
    } else if (byte == '\0' && FirstOnItsLine(at, "nul-byte")) {
      Warning(at, "nul-byte", "a NUL byte, which Tiding drops");
    } else if (std::size_t length = utf8 ? Utf8SequenceAt(read, at) : 0) {
      if (FirstOnItsLine(at, "utf-8")) {
        std::string_view sequence = read.substr(at, length);
        Warning(at, "utf-8",
                "UTF-8 text: \"" + std::string(sequence) + "\" shows on the board as " +
                    Quoted(sequence) + "; convert the file with iconv -f UTF-8 -t CP437");
      }
      at += length - 1;
    }
  }
  if (lone_line_feeds > 0) {
    Warning(first_lone_line_feed, "lf-line-ends",
            Number(lone_line_feeds) + (lone_line_feeds == 1 ? " line ends" : " lines end") +
                " in LF alone, which Tiding keeps as text: to Tiding such lines are one line, "
                "though this checker counts them as an editor does; convert the file with "
                "sed 's/$/\\r/' or unix2dos");
  }
  return std::move(findings_);
}

}  // namespace

std::vector<Finding> CheckBytes(std::string_view news) { return ByteChecker(news).Run(); }

}  // namespace tiding::check
