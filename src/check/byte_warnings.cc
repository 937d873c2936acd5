// The warnings about the bytes of a news file, found by reading them as bytes: the lines the
// reader would make of them are not needed. Only the bytes before the first 1Ah are looked at,
// as Tiding reads no further.
#include <string>

#include "base/cp437.h"
#include "base/text_positions.h"
#include "base/visible_text.h"
#include "check/news_check.h"
#include "check/shown_text.h"

namespace tiding::check {
namespace {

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
    } else if (std::size_t length = utf8 && static_cast<unsigned char>(byte) >= 0x80
                                        ? Utf8SequenceAt(read, at)
                                        : 0) {
      if (FirstOnItsLine(at, "utf-8")) {
        std::string_view sequence = read.substr(at, length);
        Warning(at, "utf-8",
                "UTF-8 text: \"" + EscapeControls(sequence) + "\" shows on the board as " +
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
