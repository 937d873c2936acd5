// The findings as the user reads them: one line a finding, as compilers print theirs, so that
// editors jump to the line, then a summary; or one JSON document for tools. Either is written as
// the findings come, in the order of the file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "check/finding.h"
#include "platform/text_sink.h"

namespace tiding::check {

struct ReportContext {
  std::string FileName;                          // as it was given
  std::span<const BulletinStyle* const> Styles;  // the styles checked
  bool Colour = false;
  bool Strict = false;  // --strict: a warning fails the check as an error does
};

// Where tiding stops in a style: its first error.
struct Stop {
  TextPosition At;
  std::string ReportText;

  friend bool operator==(const Stop&, const Stop&) = default;
};

struct Summary {
  std::uint64_t Errors = 0;  // all of them, those not shown too
  std::uint64_t Warnings = 0;
  std::vector<std::optional<Stop>> Stops;  // for each style of the context, in its order
  // The codes of which more findings came than were shown, and how many more.
  std::vector<std::pair<std::string, std::uint64_t>> NotShown;
};

class FindingsReport {
 public:
  virtual ~FindingsReport() = default;
  virtual void Show(const Finding& finding) = 0;
  virtual void End(const Summary& summary) = 0;
};

std::unique_ptr<FindingsReport> MakeTextReport(platform::TextSink& out,
                                               const ReportContext& context);
std::unique_ptr<FindingsReport> MakeJsonReport(platform::TextSink& out,
                                               const ReportContext& context);

// A text as a JSON string, quotes included. Every control character, and every bidirectional
// control, is an escape \uXXXX; a byte that is not part of valid UTF-8 is \uDCXX, XX its value,
// as Python's "surrogateescape" writes it, so that the JSON is always valid UTF-8 and a tool can
// have the bytes of a file name back.
std::string JsonString(std::string_view text);

}  // namespace tiding::check
