// The codes of the checker's findings, one row each: the name a user turns a warning off by and
// reads in the report, its severity, whether --fix mends it, and what it says in one line. The
// command line, the usage text, the report and the manual's test all take them from here.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tiding::check {

enum class Severity { kError, kWarning };

enum class Mend { kLeft, kMended };  // whether --fix mends the finding, where the mend is sure

// A new finding is one row here. The warnings stand in the order of the usage text; the report
// lists the codes of which it left some out in the order of their names.
#define TIDING_FINDING_CODES(ROW)                                                                  \
  ROW(kLfLineEnds, "lf-line-ends", kWarning, kMended, "a line ends in LF alone")                   \
  ROW(kUtf8, "utf-8", kWarning, kMended, "a line saved as UTF-8")                                  \
  ROW(kByteOrderMark, "byte-order-mark", kWarning, kMended, "the file starts with the UTF-8 mark") \
  ROW(kWindows1252, "windows-1252", kWarning, kMended, "a line that looks like Windows-1252")      \
  ROW(kTab, "tab", kWarning, kMended, "a tab, which every terminal shows differently")             \
  ROW(kWideLine, "wide-line", kWarning, kLeft, "a text line wider than 79 columns")                \
  ROW(kCutHeadline, "cut-headline", kWarning, kLeft, "a headline too long for the box")            \
  ROW(kUnknownMonth, "unknown-month", kWarning, kLeft, "a date line that names no month")          \
  ROW(kBadDay, "bad-day", kWarning, kLeft, "a date line's day that is no day of its month")        \
  ROW(kDateOrder, "date-order", kWarning, kLeft, "a date written in another order than tiding's")  \
  ROW(kAtCode, "at-code", kWarning, kLeft, "an @-code in the text that a Wildcat! board acts on")  \
  ROW(kTrailingBlanks, "trailing-blanks", kWarning, kMended, "blanks at a headline's end")         \
  ROW(kMistypedEndMark, "mistyped-end-mark", kWarning, kLeft, "an end mark typed wrongly")         \
  ROW(kMissingEndMark, "missing-end-mark", kWarning, kLeft, "an end-mark line left out")           \
  ROW(kEmptyLineBeforeItem, "empty-line-before-item", kWarning, kLeft,                             \
      "an empty line before a date line")                                                          \
  ROW(kLoneCr, "lone-cr", kWarning, kLeft, "a CR alone ends a line of a CR LF file")               \
  ROW(kNulByte, "nul-byte", kWarning, kLeft, "a NUL byte, which tiding drops")                     \
  ROW(kEndOfFileByte, "end-of-file-byte", kWarning, kLeft, "bytes after a 1Ah, never read")        \
  ROW(kEmptyFile, "empty-file", kWarning, kLeft, "the file is empty")                              \
  ROW(kInputPastEnd, "input-past-end", kError, kLeft, "the file ends inside an item")              \
  ROW(kAfterLastItem, "after-last-item", kError, kMended, "something after the last end mark")     \
  ROW(kLineTooLong, "line-too-long", kError, kLeft, "a line longer than 32,766 bytes")             \
  ROW(kTooManyLines, "too-many-lines", kError, kLeft, "an item of more than 999 text lines")       \
  ROW(kNoRoomForBox, "no-room-for-box", kError, kMended, "a headline's blanks leave no box")       \
  ROW(kBoxTooWide, "box-too-wide", kError, kLeft, "a box line longer than 32,767 bytes")           \
  ROW(kBulletinLineTooLong, "bulletin-line-too-long", kError, kLeft,                               \
      "a text line and its colour code longer than 32,767 bytes")                                  \
  ROW(kItemTooLarge, "item-too-large", kError, kLeft, "an item too large for the memory")          \
  ROW(kUtf16, "utf-16", kError, kMended, "the file was saved as UTF-16")                           \
  ROW(kLfFile, "lf-file", kError, kMended, "the lines end in LF alone, the file one line to tiding")

#define TIDING_FINDING_ENUMERATOR(code, ...) code,
enum class FindingCode : std::uint8_t { TIDING_FINDING_CODES(TIDING_FINDING_ENUMERATOR) };
#undef TIDING_FINDING_ENUMERATOR

struct FindingRow {
  FindingCode Code;
  std::string_view Name;
  Severity Kind;
  Mend ByFix;
  std::string_view Summary;
};

#define TIDING_FINDING_ROW(code, name, kind, by_fix, summary) \
  FindingRow{FindingCode::code, name, Severity::kind, Mend::by_fix, summary},
inline constexpr std::array kFindingRows = {TIDING_FINDING_CODES(TIDING_FINDING_ROW)};
#undef TIDING_FINDING_ROW

inline constexpr std::size_t kFindingCodeCount = kFindingRows.size();

constexpr std::size_t IndexOf(FindingCode code) { return static_cast<std::size_t>(code); }
constexpr const FindingRow& RowOf(FindingCode code) { return kFindingRows[IndexOf(code)]; }
constexpr std::string_view NameOf(FindingCode code) { return RowOf(code).Name; }

// The codes in the order of their names.
inline constexpr std::array<FindingCode, kFindingCodeCount> kCodesByName = [] {
  std::array<FindingCode, kFindingCodeCount> codes{};
  for (std::size_t index = 0; index < codes.size(); ++index)
    codes[index] = kFindingRows[index].Code;
  std::ranges::sort(codes, [](FindingCode a, FindingCode b) { return NameOf(a) < NameOf(b); });
  return codes;
}();

constexpr std::optional<FindingCode> CodeNamed(std::string_view name) {
  for (const FindingRow& row : kFindingRows) {
    if (row.Name == name) return row.Code;
  }
  return std::nullopt;
}

// One flag a code, such as the warnings turned off.
class FindingCodeSet {
 public:
  void Insert(FindingCode code) { codes_[IndexOf(code)] = true; }
  bool Contains(FindingCode code) const { return codes_[IndexOf(code)]; }

 private:
  std::array<bool, kFindingCodeCount> codes_{};
};

}  // namespace tiding::check
