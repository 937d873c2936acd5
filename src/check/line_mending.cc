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

std::string Plural(std::size_t count, const std::string& noun) {
  return Number(count) + " " + noun + (count == 1 ? "" : "s");
}

// The column of a byte of the text as an editor shows it: each byte is a column, as everywhere
// in the checker's messages; in a file saved as UTF-16, whose bytes are not the editor's, each
// character is.
std::uint64_t ColumnAt(std::string_view text, std::size_t at, TextSource source) {
  if (source != TextSource::kUtf16) return at + 1;
  auto characters = std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at),
                                  [](char byte) { return (byte & 0xC0) != 0x80; });
  return static_cast<std::uint64_t>(characters) + 1;
}

bool HasByteFrom80h(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

struct Written {
  Cp437Text Text;
  std::string_view Code;
};

// The text written in code page 437 by the character set it is in, when it is in another.
std::optional<Written> WrittenInCp437(std::string_view text, TextSource source) {
  switch (source) {
    case TextSource::kUtf16:
      if (!HasByteFrom80h(text)) return std::nullopt;
      return Written{Utf8AsCp437(text), kUtf16Code};
    case TextSource::kUtf8:
      if (!IsUtf8Text(text, true)) return std::nullopt;
      return Written{Utf8AsCp437(text), kUtf8Code};
    case TextSource::kJudged:
    case TextSource::kWindows1252:
      if (IsUtf8Text(text, false)) return Written{Utf8AsCp437(text), kUtf8Code};
      if (source == TextSource::kJudged || !HasByteFrom80h(text)) return std::nullopt;
      return Written{Windows1252AsCp437(text), kWindows1252Code};
  }
  return std::nullopt;
}

// The text written in code page 437 when --fix writes it so, else as it is; and how.
struct Encoded {
  std::string Text;
  std::optional<Written> How;  // none when the text stays as it is
};

Encoded EncodedInCp437(std::string_view text, TextSource source) {
  std::optional<Written> written = WrittenInCp437(text, source);
  // A text that code page 437 cannot write stays as it is; so does one that would read as UTF-8
  // again, which a second mend would take for UTF-8.
  if (!written || written->Text.Unwritable != kNone || IsUtf8Text(written->Text.Bytes, false)) {
    return {std::string(text), std::nullopt};
  }
  std::string bytes = written->Text.Bytes;
  return {std::move(bytes), std::move(written)};
}

std::string WrittenMessage(const Written& written) {
  if (written.Code == kUtf16Code) return "written in code page 437: " + written.Text.Examples;
  std::string from = written.Code == kUtf8Code ? "UTF-8" : "Windows-1252";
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

TextSource SourceOf(const FileStart& start, bool from_windows_1252) {
  switch (start.Encoding) {
    case FileEncoding::kUtf8WithMark:
      return TextSource::kUtf8;
    case FileEncoding::kUtf16:
      return TextSource::kUtf16;
    case FileEncoding::kBytes:
      break;
  }
  return from_windows_1252 ? TextSource::kWindows1252 : TextSource::kJudged;
}

std::optional<LineFinding> TabFinding(std::string_view line, LineRole role) {
  std::size_t tab = line.find('\t');
  if (tab == kNone) return std::nullopt;
  if (!TabsAreMended(line, role)) {
    return LineFinding{Severity::kWarning, kTabCode, 0, tab,
                       "a tab among the first five bytes of the date line, which hold the day and "
                       "the month: every terminal shows it differently, and tiding-check --fix "
                       "leaves it, for blanks there would change the day or the month; write the "
                       "date without it"};
  }
  return LineFinding{Severity::kWarning, kTabCode, 0, tab,
                     "a tab, which every terminal shows differently; tiding-check --fix writes "
                     "blanks for it up to the next multiple of 8 columns"};
}

MendedText MendText(std::string_view text, LineRole role, TextSource source,
                    std::uint64_t line_number) {
  Encoded encoded = EncodedInCp437(text, source);
  MendedText mended{std::move(encoded.Text), {}};
  auto fix = [&](std::string_view code, std::size_t at, std::string message) {
    mended.Fixes.push_back({code, line_number, ColumnAt(text, at, source), std::move(message)});
  };

  if (encoded.How && (encoded.How->Code != kUtf16Code || encoded.How->Text.Spelled > 0)) {
    auto first = std::find_if(text.begin(), text.end(),
                              [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
    fix(encoded.How->Code, static_cast<std::size_t>(first - text.begin()),
        WrittenMessage(*encoded.How));
  }

  if (mended.Text.find('\t') != kNone && TabsAreMended(mended.Text, role)) {
    auto [tabs, blanks] = ExpandTabs(mended.Text);
    fix(kTabCode, text.find('\t'),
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
      headline.erase(end);
      fix(kTrailingBlanksCode, text.find_last_not_of(std::string_view(" \t\0", 3)) + 1,
          Plural(blanks, "blank") + " removed from the end of the headline");
    }
  }
  return mended;
}

void NewsMender::TakeLine(std::string_view text, LineEnd end, std::string& mended,
                          std::vector<Fix>& fixes) {
  ++line_number_;
  if (line_number_ == 1 && source_ == TextSource::kUtf16) {
    fixes.push_back({kUtf16Code, 1, 1, "the file, saved as UTF-16, written in code page 437"});
  }
  // A tool that adds a mark to a file that has one makes two. The marks' bytes are columns of
  // the line, as the checker counts them, in a file of UTF-8.
  std::size_t mark_columns = 0;
  if (line_number_ == 1 && (source_ == TextSource::kUtf8 || source_ == TextSource::kUtf16)) {
    while (text.starts_with(kUtf8Mark)) {
      text.remove_prefix(kUtf8Mark.size());
      if (source_ == TextSource::kUtf8) mark_columns += kUtf8Mark.size();
    }
    if (mark_columns > 0) {
      fixes.push_back({kByteOrderMarkCode, 1, 1,
                       mark_columns == kUtf8Mark.size()
                           ? "the UTF-8 byte-order mark removed, so that tiding reads the date "
                             "line from its first byte"
                           : "the UTF-8 byte-order marks removed, so that tiding reads the date "
                             "line from its first byte"});
    }
  }
  HeldLine line{std::string(text), end, line_number_, mark_columns};
  // Blank as the mend writes it: a no-break space is a blank.
  if (item_line_ == 0 && holding_ && IsBlankText(EncodedInCp437(text, source_).Text)) {
    held_bytes_ += text.size() + 2;
    held_.push_back(std::move(line));
    if (held_bytes_ > kMostHeldBytes) {
      LetHeldLinesOut(mended, fixes);
      holding_ = false;
    }
    return;
  }
  LetHeldLinesOut(mended, fixes);
  Mend(line, mended, fixes);
}

void NewsMender::LetHeldLinesOut(std::string& mended, std::vector<Fix>& fixes) {
  std::vector<HeldLine> held = std::move(held_);
  held_.clear();
  held_bytes_ = 0;
  for (const HeldLine& line : held) Mend(line, mended, fixes);
}

void NewsMender::Mend(const HeldLine& line, std::string& mended, std::vector<Fix>& fixes) {
  std::string_view text = line.Text;
  // Its place alone first: whether a line ends its item is what tiding reads in the mended file,
  // as a mend that takes away what stood before "/***/" makes it an end-mark line, and so a
  // second --fix agrees.
  LineRole role = LineRoleOf(item_line_, {});
  MendedText mended_text = MendText(text, role, source_, line.Number);
  if (LineRole mended = LineRoleOf(item_line_, WithoutNuls(mended_text.Text)); mended != role) {
    role = mended;
    mended_text = MendText(text, role, source_, line.Number);
  }
  mended += mended_text.Text;
  std::size_t first_fix = fixes.size();
  fixes.insert(fixes.end(), mended_text.Fixes.begin(), mended_text.Fixes.end());
  switch (line.End) {
    case LineEnd::kLf:
      fixes.push_back({kLfLineEndsCode, line.Number, ColumnAt(text, text.size(), source_),
                       "the line's end, an LF alone, made CR LF"});
      [[fallthrough]];
    case LineEnd::kCrLf:
      mended += "\r\n";
      break;
    case LineEnd::kCr:
      mended += '\r';
      break;
    case LineEnd::kNone:
      break;
  }
  for (std::size_t fix = first_fix; fix < fixes.size(); ++fix) {
    fixes[fix].Column += line.MarkColumns;
  }
  if (role == LineRole::kEndMark) {
    item_line_ = 0;
    any_item_ = true;
    holding_ = true;
  } else {
    ++item_line_;
  }
}

void NewsMender::Finish(std::vector<Fix>& fixes) {
  if (held_.empty()) return;
  std::string lines = Plural(held_.size(), "line");
  fixes.push_back(
      {kAfterLastItemCode, held_[0].Number, 1,
       any_item_
           ? "the blanks and empty lines after the last end-mark line (" + lines + ") removed"
           : "the blanks and empty lines that were all the file held (" + lines + ") removed"});
  held_.clear();
  held_bytes_ = 0;
}

}  // namespace tiding::check
