/*
 * Runs the checker's functions for lines and items over a news file in memory, in two separate
 * passes. PieceFindings reads items through a NewsReader, collects findings by line and byte
 * within the item, and turns them into places in the file. MendFile cuts the text into editor
 * lines and passes them to a NewsMender, gathering the mended bytes and the fixes. Both first
 * judge the encoding from the start of the file and treat UTF-16 apart.
 */
#include "support/piece_frame.h"

#include <algorithm>
#include <set>

#include "base/failure.h"
#include "base/text_positions.h"
#include "bulletin/bulletin_style.h"
#include "bulletin/item_heading.h"
#include "check/editor_lines.h"
#include "check/encodings.h"
#include "check/line_mending.h"
#include "check/structure_findings.h"
#include "check/unicode_text.h"
#include "news/item_positions.h"
#include "news/news_reader.h"
#include "support/memory_host.h"

namespace tiding::testing {
std::vector<PlacedFinding> PieceFindings(const std::string& news) {
  std::vector<PlacedFinding> findings;
  ItemPositions positions;
  NewsItem item;
  // Uses the current item and positions by reference, so it may run only after PassLines has taken
  // that item's lines and before the next item is read.
  auto place = [&](const check::LineFinding& finding) {
    TextPosition at = positions.Within(finding.Line, item.Lines[finding.Line], finding.Byte);
    findings.push_back(
        {std::string(check::NameOf(finding.Code)), at.Line, at.Column, finding.Message});
  };
  // Where a CR alone ends a line, as an editor counts.
  std::set<TextPosition> lone_crs;
  TextCursor cursor;
  for (std::size_t at = 0; at < news.size(); ++at) {
    if (news[at] == '\r' && (at + 1 == news.size() || news[at + 1] != '\n')) {
      // The place of the CR itself, taken before the cursor passes it. In "ab\rc" that is the
      // place just after "b".
      lone_crs.insert(cursor.Position());
    }
    cursor.Pass(news.substr(at, 1));
  }
  check::FileStart start = check::JudgeFileStart(news.substr(0, check::kFileStartBytes));
  // The reader is not run on UTF-16; the one finding stands at the first line and column.
  if (start.Encoding == check::FileEncoding::kUtf16) {
    return {
        {std::string(check::NameOf(check::FindingCode::kUtf16)), 1, 1, check::Utf16Message(start)}};
  }
  MemoryHost host;
  host.Files["news"] = news;
  NewsReader reader(host);
  reader.Open("news");
  HeadingMaker headings;
  bool first = true;
  try {
    while (!reader.AtEnd()) {
      reader.ReadItem(item);
      positions.StartItem();
      positions.PassLines(item.Lines);
      ItemHeading heading = headings.MakeItemHeading(item);
      // The mark stands at the start of the file, so only the first item can carry this finding.
      if (first && start.Encoding == check::FileEncoding::kUtf8WithMark) {
        place(check::ByteOrderMarkFinding(item.DateLine(), start));
      }
      first = false;
      std::vector<check::LineFinding> item_findings;
      for (std::size_t line = 0; line < item.Lines.Count(); ++line) {
        for (check::LineFinding finding : check::EncodingFindings(item.Lines[line], start)) {
          // The check sees one line's text alone, so the line's index in the item is filled in
          // here.
          finding.Line = line;
          item_findings.push_back(finding);
        }
        if (auto tab =
                check::TabFinding(item.Lines[line], check::LineRoleOf(line, item.Lines[line]))) {
          tab->Line = line;
          item_findings.push_back(*tab);
        }
        std::string_view text = item.Lines[line];
        // The place just past the text is where its line end stands, which is what lone_crs holds.
        // The item's last line is left out, and so is a file with no CR LF at all.
        if (line + 1 < item.Lines.Count() &&
            lone_crs.contains(positions.Within(line, text, text.size())) &&
            news.find("\r\n") != std::string::npos) {
          if (auto lone = check::LoneCrFinding(item, line)) item_findings.push_back(*lone);
        }
      }
      for (const check::LineFinding& slip : check::ItemSlips(item, heading, kBulletinStyles)) {
        item_findings.push_back(slip);
      }
      // Placed item by item, so when a later ReadItem throws, the findings of the items before it
      // are kept.
      for (const check::LineFinding& finding : item_findings) place(finding);
    }
  } catch (const Failure&) {
    // As far as tiding reads: the frame reports the stop.
  }
  // Stable, so findings at the same place keep the order they were made in: encoding, tab, lone
  // CR, then the item's slips.
  std::stable_sort(findings.begin(), findings.end(), [](const auto& a, const auto& b) {
    return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
  });
  return findings;
}

std::string Shown(const std::vector<PlacedFinding>& findings) {
  std::string shown;
  for (const PlacedFinding& finding : findings) {
    shown += std::to_string(finding.Line) + ":" + std::to_string(finding.Column) + ": " +
             finding.Message + " [" + finding.Code + "]\n";
  }
  return shown;
}

// The block size must be above zero, or the loops would not move on.
MendedFile MendFile(const std::string& news, bool from_windows_1252, std::size_t block) {
  check::FileStart start = check::JudgeFileStart(news.substr(0, check::kFileStartBytes));
  MendedFile mended;
  check::NewsMender mender(
      check::SourceOf(start,
                      from_windows_1252 ? check::TextFrom::kWindows1252 : check::TextFrom::kJudged,
                      false),
      [&](const check::MendedLine& line) {
        mended.Bytes += line.Mended;
        mended.Fixes.insert(mended.Fixes.end(), line.Fixes.begin(), line.Fixes.end());
      });
  check::EditorLines lines;
  auto take = [&](std::string_view text, check::LineEnd end) { mender.TakeLine(text, end); };
  std::string_view text = news;
  std::string_view after_text;
  std::string decoded;
  if (start.Encoding == check::FileEncoding::kUtf16) {
    check::Utf16Decoder decoder(start.Order);
    for (std::size_t at = 0; at < news.size(); at += block) {
      decoder.Decode(text.substr(at, block), decoded);
    }
    decoder.Finish(decoded);
    text = decoded;
  } else {
    // Text from the first 0x1A on skips the mender and is added back unchanged at the end:
    // "ab\x1a" "cd" gives "ab" to mend and "\x1a" "cd" to keep. With no such byte, find gives
    // npos, min makes it the size, and nothing is kept back.
    std::size_t end = std::min(text.find('\x1a'), text.size());
    after_text = text.substr(end);
    text = text.substr(0, end);
  }
  for (std::size_t at = 0; at < text.size(); at += block) lines.Feed(text.substr(at, block), take);
  // The splitter finishes first, as it may still hand over a line, which the mender must have
  // before it finishes itself.
  lines.Finish(take);
  mender.Finish();
  mended.Bytes += after_text;
  return mended;
}

std::string Utf16Of(std::u32string_view text, bool little_endian, bool with_mark) {
  std::string bytes;
  // Writes one 16-bit unit, so a value must be below 0x10000.
  auto unit = [&](char32_t value) {
    auto high = static_cast<char>(value >> 8U);
    auto low = static_cast<char>(value & 0xFFU);
    bytes += little_endian ? low : high;
    bytes += little_endian ? high : low;
  };
  // The mark goes through the same function as the text, so it comes out as FF FE or FE FF to
  // match the byte order.
  if (with_mark) unit(0xFEFF);
  for (char32_t point : text) {
    if (point < 0x10000) {
      unit(point);
    } else {
      // Above 0xFFFF a character takes two units, ten bits in each. U+1F600 less 0x10000 is
      // 0xF600, whose upper bits 0x3D give 0xD83D and whose lower bits 0x200 give 0xDE00.
      unit(0xD800 + ((point - 0x10000) >> 10U));
      unit(0xDC00 + ((point - 0x10000) & 0x3FFU));
    }
  }
  return bytes;
}

}  // namespace tiding::testing
