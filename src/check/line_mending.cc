#include "check/line_mending.h"

#include <algorithm>

#include "check/cp437_spelling.h"
#include "check/shown_text.h"
#include "check/structure_findings.h"
#include "news/news_item.h"

namespace tiding::check {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The bytes of a date line that hold its day and its month.
constexpr std::size_t kDateBytes = 5;

// The most bytes of blank lines held back after an end mark: beyond, they come out as they are,
// and the file's end stays as it was, for memory stays flat whatever follows the last item.
constexpr std::size_t kMostHeldBytes = std::size_t{64} * 1024;

bool IsBlankText(std::string_view text) {
  return text.find_first_not_of(std::string_view(" \t\0", 3)) == kNone;
}

// The column of a byte of the text as an editor shows it: each byte is a column, as everywhere
// in the checker's messages; in a file saved as UTF-16, whose bytes are not the editor's, each
// character is.
std::uint64_t ColumnAt(std::string_view text, std::size_t at, const TextSource& source) {
  if (source.Encoding != FileEncoding::kUtf16) return at + 1;
  auto characters = std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at),
                                  [](char byte) { return (byte & 0xC0) != 0x80; });
  return static_cast<std::uint64_t>(characters) + 1;
}

struct Written {
  Cp437Text Text;
  FindingCode Code;
};

// The text written in code page 437 by the character set it is in, when it is in another.
std::optional<Written> WrittenInCp437(std::string_view text, const TextSource& source) {
  switch (ReadingOf(text, source)) {
    case LineReading::kAsItIs:
      return std::nullopt;
    case LineReading::kUtf8:
      if (source.Encoding == FileEncoding::kUtf16) {
        return Written{Utf8AsCp437OrQuestionMarks(text), FindingCode::kUtf16};
      }
      return Written{Utf8AsCp437(text), FindingCode::kUtf8};
    case LineReading::kWindows1252:
      return Written{Windows1252AsCp437(text), FindingCode::kWindows1252};
  }
  return std::nullopt;
}

// The text written in code page 437 when --fix writes it so, else as it is; and how.
struct Encoded {
  std::string Text;
  std::optional<Written> How;  // none when the text stays as it is
};

// Whether the text written may stand: a second mend, with the same --from, must leave it as it
// is, and a character code page 437 cannot write leaves the line as it was; but a file saved as
// UTF-16 is written in code page 437 whole.
bool MayStand(const Written& written, const TextSource& source) {
  if (written.Code == FindingCode::kUtf16) return true;
  if (written.Text.Unwritable != kNone || ReadsAsUtf8Again(written.Text.Bytes)) return false;
  return ReadingOf(written.Text.Bytes, {FileEncoding::kBytes, source.From, false}) ==
         LineReading::kAsItIs;
}

Encoded EncodedInCp437(std::string_view text, const TextSource& source) {
  std::optional<Written> written = WrittenInCp437(text, source);
  if (!written || !MayStand(*written, source)) return {std::string(text), std::nullopt};
  std::string bytes = written->Text.Bytes;
  return {std::move(bytes), std::move(written)};
}

std::string WrittenMessage(const Written& written) {
  if (written.Code == FindingCode::kUtf16) {
    std::string message = written.Text.Examples.empty()
                              ? std::string()
                              : "written in code page 437: " + written.Text.Examples;
    if (written.Text.Replaced == 0) return message;
    return message + (message.empty() ? "" : "; ") + Plural(written.Text.Replaced, "character") +
           " that code page 437 has no form of written as \"?\"";
  }
  std::string from = written.Code == FindingCode::kUtf8 ? "UTF-8" : "Windows-1252";
  return from + " text written in code page 437: " + written.Text.Examples;
}

// The tabs as blanks up to the next multiple of kTabStop columns; how many of each there were.
std::pair<std::size_t, std::size_t> ExpandTabs(std::string& text) {
  std::string expanded;
  std::size_t tabs = 0;
  std::size_t blanks = 0;
  for (char byte : text) {
    if (byte != '\t') {
      expanded += byte;
      continue;
    }
    std::size_t count = kTabStop - expanded.size() % kTabStop;
    expanded.append(count, ' ');
    ++tabs;
    blanks += count;
  }
  text = std::move(expanded);
  return {tabs, blanks};
}

// The line as tiding reads it, which drops NUL bytes.
std::string WithoutNuls(std::string_view text) {
  std::string read(text);
  std::erase(read, '\0');
  return read;
}

bool TabsAreMended(std::string_view text, LineRole role) {
  return role != LineRole::kDateLine || WithoutNuls(text).find('\t') >= kDateBytes;
}

}  // namespace

TextSource SourceOf(const FileStart& start, TextFrom from, bool utf8_throughout) {
  return {start.Encoding, from, utf8_throughout, start.MarksHideUtf16};
}

bool WrittenAgain(std::string_view cp437) {
  return EncodedInCp437(cp437, TextSource{}).How.has_value();
}

std::optional<LineFinding> TabFinding(std::string_view line, LineRole role) {
  std::size_t tab = line.find('\t');
  if (tab == kNone) return std::nullopt;
  if (!TabsAreMended(line, role)) {
    return LineFinding{Severity::kWarning, FindingCode::kTab, 0, tab,
                       "a tab among the first five bytes of the date line, which hold the day and "
                       "the month: every terminal shows it differently, and tiding-check --fix "
                       "leaves it, for blanks there would change the day or the month; write the "
                       "date without it"};
  }
  return LineFinding{Severity::kWarning, FindingCode::kTab, 0, tab,
                     "a tab, which every terminal shows differently; tiding-check --fix writes "
                     "blanks for it up to the next multiple of 8 columns"};
}

MendedText MendText(std::string_view text, LineRole role, const TextSource& source,
                    std::uint64_t line_number) {
  Encoded encoded = EncodedInCp437(text, source);
  MendedText mended{std::move(encoded.Text), {}};
  auto fix = [&](FindingCode code, std::size_t at, std::string message) {
    mended.Fixes.push_back({code, line_number, ColumnAt(text, at, source), std::move(message)});
  };

  if (encoded.How && (encoded.How->Code != FindingCode::kUtf16 || encoded.How->Text.Written > 0 ||
                      encoded.How->Text.Replaced > 0)) {
    auto first = std::find_if(text.begin(), text.end(),
                              [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
    fix(encoded.How->Code, static_cast<std::size_t>(first - text.begin()),
        WrittenMessage(*encoded.How));
  }

  if (mended.Text.find('\t') != kNone && TabsAreMended(mended.Text, role)) {
    auto [tabs, blanks] = ExpandTabs(mended.Text);
    fix(FindingCode::kTab, text.find('\t'),
        tabs == 1 ? "a tab replaced by " + Plural(blanks, "blank")
                  : Number(tabs) + " tabs replaced by " + Plural(blanks, "blank") +
                        ", up to the next multiple of 8 columns each");
  }

  if (role == LineRole::kHeadline) {
    std::string& headline = mended.Text;
    std::size_t end = headline.find_last_not_of(std::string_view(" \0", 2)) + 1;
    auto blanks = static_cast<std::size_t>(
        std::count(headline.begin() + static_cast<std::ptrdiff_t>(end), headline.end(), ' '));
    if (blanks > 0) {
      std::size_t nuls = headline.size() - end - blanks;
      headline.erase(end);
      fix(FindingCode::kTrailingBlanks, text.find_last_not_of(std::string_view(" \t\0", 3)) + 1,
          Plural(blanks, "blank") + (nuls > 0 ? " and " + Plural(nuls, "NUL byte") : "") +
              " removed from the end of the headline");
    }
  }
  return mended;
}

void NewsMender::TakeLine(std::string_view text, LineEnd end) {
  ++line_number_;
  HeldLine line{std::string(text), 0, end, line_number_, {}};
  switch (end) {
    case LineEnd::kLf:
      line.Source += '\n';
      break;
    case LineEnd::kCrLf:
      line.Source += "\r\n";
      break;
    case LineEnd::kCr:
      line.Source += '\r';
      break;
    case LineEnd::kNone:
      break;
  }
  if (line_number_ == 1 && source_.Encoding == FileEncoding::kUtf16) {
    line.Fixes.push_back(
        {FindingCode::kUtf16, 1, 1, "the file, saved as UTF-16, written in code page 437"});
  }
  // A tool that adds a mark to a file that has one makes two. The marks' bytes are columns of
  // the line, as the checker counts them, in a file of UTF-8.
  if (line_number_ == 1 && source_.Encoding != FileEncoding::kBytes) {
    while (text.substr(line.Skipped).starts_with(kUtf8Mark)) line.Skipped += kUtf8Mark.size();
    if (source_.MarksHideUtf16) line.Skipped = 0;
    if (line.Skipped > 0 && source_.Encoding == FileEncoding::kUtf8WithMark) {
      line.Fixes.push_back({FindingCode::kByteOrderMark, 1, 1,
                            line.Skipped == kUtf8Mark.size()
                                ? "the UTF-8 byte-order mark removed, so that tiding reads the "
                                  "date line from its first byte"
                                : "the UTF-8 byte-order marks removed, so that tiding reads the "
                                  "date line from its first byte"});
    }
  }
  // Blank as the mend writes it: a no-break space is a blank.
  if (item_line_ == 0 && holding_ &&
      IsBlankText(EncodedInCp437(text.substr(line.Skipped), source_).Text)) {
    held_bytes_ += line.Source.size();
    held_.push_back(std::move(line));
    if (held_bytes_ > kMostHeldBytes) {
      LetHeldLinesOut();
      holding_ = false;
    }
    return;
  }
  LetHeldLinesOut();
  Mend(line);
}

void NewsMender::LetHeldLinesOut() {
  std::vector<HeldLine> held = std::move(held_);
  held_.clear();
  held_bytes_ = 0;
  for (HeldLine& line : held) Mend(line);
}

void NewsMender::Mend(HeldLine& line) {
  std::size_t text_length = line.Source.size() - (line.End == LineEnd::kCrLf   ? 2
                                                  : line.End == LineEnd::kNone ? 0
                                                                               : 1);
  std::string_view text = std::string_view(line.Source).substr(0, text_length).substr(line.Skipped);
  std::size_t mark_columns = source_.Encoding == FileEncoding::kUtf16 ? 0 : line.Skipped;
  // Its place alone first: whether a line ends its item is what tiding reads in the mended file,
  // as a mend that takes away what stood before "/***/" makes it an end-mark line, and so a
  // second --fix agrees.
  LineRole role = LineRoleOf(item_line_, {});
  MendedText mended_text = MendText(text, role, source_, line.Number);
  if (LineRole mended = LineRoleOf(item_line_, WithoutNuls(mended_text.Text)); mended != role) {
    role = mended;
    mended_text = MendText(text, role, source_, line.Number);
  }
  std::vector<Fix>& fixes = line.Fixes;
  // Code page 437 writes "\u2229\u2557\u2510" as the bytes of the UTF-8 byte-order mark, which
  // a second mend would take for one. Marks the file keeps are its own bytes, not written anew.
  if (line.Number == 1 && !text.starts_with(kUtf8Mark)) {
    std::size_t marks = 0;
    while (std::string_view(mended_text.Text).substr(marks).starts_with(kUtf8Mark)) {
      marks += kUtf8Mark.size();
    }
    if (marks > 0) {
      mended_text.Text.erase(0, marks);
      fixes.push_back({FindingCode::kByteOrderMark, 1, 1,
                       "\"\u2229\u2557\u2510\" removed from the start of the file: in code page "
                       "437 they are the bytes of the UTF-8 byte-order mark, which tiding would "
                       "read as the date line's first bytes"});
    }
  }
  std::size_t first_fix = fixes.size();
  fixes.insert(fixes.end(), mended_text.Fixes.begin(), mended_text.Fixes.end());
  mended_ = std::move(mended_text.Text);
  // A file saved as UTF-16 is written with CR LF throughout.
  bool utf16 = source_.Encoding == FileEncoding::kUtf16;
  switch (line.End) {
    case LineEnd::kLf:
      fixes.push_back({FindingCode::kLfLineEnds, line.Number, ColumnAt(text, text.size(), source_),
                       "the line's end, an LF alone, made CR LF"});
      mended_ += "\r\n";
      break;
    case LineEnd::kCrLf:
      mended_ += "\r\n";
      break;
    case LineEnd::kCr:
      if (utf16) {
        fixes.push_back({FindingCode::kLfLineEnds, line.Number,
                         ColumnAt(text, text.size(), source_),
                         "the line's end, a CR alone, made CR LF"});
      }
      mended_ += utf16 ? "\r\n" : "\r";
      break;
    case LineEnd::kNone:
      break;
  }
  for (std::size_t fix = first_fix; fix < fixes.size(); ++fix) {
    fixes[fix].Column += mark_columns;
  }
  if (role == LineRole::kEndMark) {
    item_line_ = 0;
    any_item_ = true;
    holding_ = true;
  } else {
    ++item_line_;
  }
  sink_({line.Source, mended_, fixes, line.Number});
}

void NewsMender::Finish() {
  if (held_.empty()) return;
  std::string lines = Plural(held_.size(), "line");
  held_[0].Fixes.push_back(
      {FindingCode::kAfterLastItem, held_[0].Number, 1,
       any_item_
           ? "the blanks and empty lines after the last end-mark line (" + lines + ") removed"
           : "the blanks and empty lines that were all the file held (" + lines + ") removed"});
  for (const HeldLine& line : held_) sink_({line.Source, {}, line.Fixes, line.Number});
  held_.clear();
  held_bytes_ = 0;
}

}  // namespace tiding::check
