/*
 * Judges an item's date line and words the findings about it. The day comes from the heading and
 * the month from the line itself, and when the two make a real day nothing more is looked at.
 * Otherwise the line is split into fields of digits and tried in tiding's order, then in the other
 * common ones. A match in another order gives a single finding; failing that, the day and the
 * month are each reported on their own. The reading that recognises a date also writes it in
 * tiding's form, which the messages offer as the remedy.
 */
#include "check/date_findings.h"

#include <array>
#include <optional>
#include <string>

#include "check/shown_text.h"

namespace tiding::check {
namespace {

// Tiding knows no year, so 29 February is a day.
constexpr std::array<int, 12> kDaysInMonth = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// The names must match those MonthNameOf returns, since a month's number is found by comparing
// with them.
constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

// The month is tested before it is used as an index; 0 or 13 would read outside the table.
bool IsValid(int day, int month) {
  return month >= 1 && month <= 12 && day >= 1 &&
         day <= kDaysInMonth[static_cast<std::size_t>(month - 1)];
}

// Right for 0 to 99 only; ReadAs passes days and months that IsValid has accepted.
std::string TwoDigits(int number) {
  return std::string{static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

// A date line as people write dates: two or three runs of digits, one separator between them,
// and then the line's end or a blank and anything.
struct DateFields {
  // Views into the date line, which must outlive them. Entries from Count on stay empty.
  std::array<std::string_view, 3> Numbers;
  std::size_t Count = 0;
  // 0 until the first separator is met.
  char Separator = 0;
  std::string_view Rest;  // from the blank after the fields
};

std::optional<DateFields> FieldsOf(std::string_view line) {
  DateFields fields;
  std::size_t at = 0;
  while (fields.Count < 3) {
    // A field takes at most four digits. A fifth is then met where a separator should be, and the
    // line is refused.
    std::size_t start = at;
    while (at < line.size() && IsDigit(line[at]) && at - start < 4) ++at;
    // An empty field, as in "07--03" or a line that starts with a blank, makes it no date.
    if (at == start) return std::nullopt;
    fields.Numbers[fields.Count++] = line.substr(start, at - start);
    if (at == line.size() || line[at] == ' ') break;
    char separator = line[at];
    if (separator != '-' && separator != '/' && separator != '.') return std::nullopt;
    // Mixed separators, as in "07-03/2027", are refused.
    if (fields.Separator != 0 && separator != fields.Separator) return std::nullopt;
    fields.Separator = separator;
    ++at;
  }
  // A single number, as in "24 new files", is no date.
  if (fields.Count < 2 || (at < line.size() && line[at] != ' ')) return std::nullopt;
  fields.Rest = line.substr(at);
  return fields;
}

// Expects digits only and does not check them. A field has at most four, so the value cannot
// overflow.
int Value(std::string_view digits) {
  int value = 0;
  for (char digit : digits) value = value * 10 + (digit - '0');
  return value;
}

bool IsDayOrMonth(std::string_view digits) { return digits.size() <= 2; }
bool IsYear(std::string_view digits) { return digits.size() == 2 || digits.size() == 4; }

// A reading of the fields as a day and a month, and the date line that tiding reads so.
struct Reading {
  int Day;
  int Month;
  std::string Written;
};

// The day, month and year are given as indexes into Numbers. The number of fields must agree with
// whether a year is asked for, so a third field is not silently dropped.
std::optional<Reading> ReadAs(const DateFields& fields, std::size_t day, std::size_t month,
                              std::optional<std::size_t> year) {
  if (!IsDayOrMonth(fields.Numbers[day]) || !IsDayOrMonth(fields.Numbers[month])) {
    return std::nullopt;
  }
  if (year && (fields.Count != 3 || !IsYear(fields.Numbers[*year]))) return std::nullopt;
  if (!year && fields.Count != 2) return std::nullopt;
  Reading reading{Value(fields.Numbers[day]), Value(fields.Numbers[month]), ""};
  if (!IsValid(reading.Day, reading.Month)) return std::nullopt;
  char separator = fields.Separator;
  reading.Written = TwoDigits(reading.Day) + separator + TwoDigits(reading.Month);
  // The year is copied as written, in two digits or four, and has no part in whether the date is
  // valid.
  if (year) reading.Written += std::string(1, separator) + std::string(fields.Numbers[*year]);
  // Text after the date survives in the suggestion: "3/25 New files" becomes "25/03 New files".
  reading.Written += fields.Rest;
  return reading;
}

// Tiding's order, day and month, with the fields in any width: "7-3-2027".
std::optional<Reading> ReadInTidingsOrder(const DateFields& fields) {
  return ReadAs(fields, 0, 1, fields.Count == 3 ? std::optional<std::size_t>(2) : std::nullopt);
}

struct OtherOrder {
  const char* Name;
  // Holds a value whenever an OtherOrder is returned, so DateLineFindings reads it without a test.
  std::optional<Reading> Read;
};

std::optional<OtherOrder> ReadInAnotherOrder(const DateFields& fields) {
  // The orders as they are written: year-month-day with hyphens, month/day/year with slashes.
  if (fields.Count == 3 && fields.Numbers[0].size() == 4 && fields.Separator == '-') {
    // For "2027-03-07" the day is field 2, the month field 1 and the year field 0, written
    // "07-03-2027".
    if (std::optional<Reading> read = ReadAs(fields, 2, 1, 0)) {
      return OtherOrder{"year, month, day", read};
    }
    return std::nullopt;
  }
  if (fields.Separator != '/') return std::nullopt;
  std::optional<std::size_t> year =
      fields.Count == 3 ? std::optional<std::size_t>(2) : std::nullopt;
  // "03/25/2027" has no month 25 in tiding's order, but with the first two fields swapped it is 25
  // March, written "25/03/2027".
  if (std::optional<Reading> read = ReadAs(fields, 1, 0, year)) {
    return OtherOrder{year ? "month, day, year" : "month, day", read};
  }
  return std::nullopt;
}

// The month must be from 1 to 12, as it is in a Reading that ReadAs returns.
std::string DayAndMonth(int day, int month) {
  return std::to_string(day) + " " + std::string(kMonths[static_cast<std::size_t>(month - 1)]);
}

// What the callers' heading shows of the date.
std::string Shown(const ItemHeading& heading) {
  if (heading.MonthText.empty()) return "no month and the day " + Quoted(heading.DayText);
  return Quoted(std::string(heading.MonthText) + " " + std::string(heading.DayText) + ".");
}

// An example of the date line to write: this one in tiding's form when it reads as a date, else
// one of its own.
std::string Example(const std::optional<DateFields>& fields) {
  if (fields) {
    if (std::optional<Reading> read = ReadInTidingsOrder(*fields)) {
      return Quoted(read->Written) + " for " + DayAndMonth(read->Day, read->Month);
    }
  }
  return "\"07-03-2027\" for 7 March";
}

// 0 stands for anything but two digits; the range test in DateLineFindings then refuses it, as it
// does "00".
int DayNumber(std::string_view day) {
  if (day.size() != 2 || !IsDigit(day[0]) || !IsDigit(day[1])) return 0;
  return Value(day);
}

}  // namespace

std::vector<LineFinding> DateLineFindings(std::string_view date_line, const ItemHeading& heading) {
  std::vector<LineFinding> findings;
  std::optional<std::string_view> month_name = MonthNameOf(date_line);
  int month = 0;
  // The month stays 0 when the line names none.
  for (std::size_t index = 0; month_name && index < kMonths.size(); ++index) {
    if (kMonths[index] == *month_name) month = static_cast<int>(index) + 1;
  }
  int day = DayNumber(heading.DayText);
  bool day_known = day >= 1 && day <= 31;
  // While the month is unknown, a day from 1 to 31 passes, so that only the month is reported.
  bool day_fits = day_known && (month == 0 || IsValid(day, month));
  // A line that tiding can read is left alone even if another order would fit too: "03/04/2027" is
  // 3 April.
  if (month != 0 && day_fits) return findings;

  std::optional<DateFields> fields = FieldsOf(date_line);
  // A date in tiding's order that is only too narrow, such as "7-3-2027", skips the other orders
  // and goes on to the findings below, where Example shows it as "07-03-2027".
  if (fields && !(ReadInTidingsOrder(*fields))) {
    if (std::optional<OtherOrder> other = ReadInAnotherOrder(*fields)) {
      findings.push_back(
          {Severity::kWarning, FindingCode::kDateOrder, 0, 0,
           "the date line reads as " + DayAndMonth(other->Read->Day, other->Read->Month) +
               " in the order " + other->Name +
               ", but tiding takes bytes 1 and 2 for the day and 4 and 5 for the month: callers "
               "see " +
               Shown(heading) + "; write " + Quoted(other->Read->Written)});
      return findings;
    }
  }
  if (!day_fits) {
    std::string why = " name no day from 01 to 31 in two digits";
    std::string remedy = "write the day and the month as two digits each, as in " + Example(fields);
    // A known day that does not fit implies a known month, so the table index and month_name can
    // be used here. "31-04-2027" is told that April has 30 days.
    if (day_known) {
      // Two digits already: the day is past the end of its month.
      std::string days = std::to_string(kDaysInMonth[static_cast<std::size_t>(month - 1)]);
      why = " name no day of " + std::string(*month_name) + ", which has " + days;
      remedy = "write a day of " + std::string(*month_name) + ", from 01 to " + days;
    }
    findings.push_back({Severity::kWarning, FindingCode::kBadDay, 0, 0,
                        "bytes 1 and 2 of the date line, " + Quoted(heading.DayText) + "," + why +
                            "; callers see " + Shown(heading) + "; " + remedy});
  }
  // Tested apart from the day, since one line can have both faults.
  if (month == 0) {
    // substr throws when its start is past the end, so a line of three bytes or fewer gives an
    // empty field.
    std::string_view field = date_line.size() > 3 ? date_line.substr(3, 2) : std::string_view();
    std::string shows = heading.MonthText.empty()
                            ? "no month"
                            : "the month of the item before, " + std::string(heading.MonthText);
    findings.push_back({Severity::kWarning, FindingCode::kUnknownMonth, 0,
                        std::min<std::size_t>(date_line.size(), 3),
                        "bytes 4 and 5 of the date line, " + Quoted(field) +
                            ", name no month from 01 to 12; the item shows " + shows +
                            "; write the month as two digits after the day, as in " +
                            Example(fields)});
  }
  return findings;
}

}  // namespace tiding::check
