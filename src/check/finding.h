// One thing the checker found in a news file: an error that makes tiding stop, or a warning about
// something the bulletin will show otherwise than its writer meant.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_positions.h"
#include "bulletin/bulletin_style.h"
#include "check/finding_code.h"

namespace tiding::check {

struct Finding {
  Severity Kind;
  FindingCode Code;
  TextPosition At;      // where in the file, as an editor counts
  std::string Message;  // one line, in UTF-8, every byte of the file in it shown visibly
  // The styles an error concerns; empty when it concerns every style asked for.
  std::vector<const BulletinStyle*> Styles;
  std::string ReportText;  // for an error: the text of tiding's report, "Input past end of file"
  std::string ReportAddress = {};  // and its address, "2000:0040"
  // Where the reading was when it found an error that stands before an earlier one: a further
  // stop inside an item, found on reading past the first. Findings are given out in the order
  // the reading finds them, which is the order in which tiding meets the places it stops at.
  std::optional<TextPosition> FoundAt = std::nullopt;

  TextPosition Order() const { return FoundAt.value_or(At); }
};

// Where the checks hand their findings, in any order within an item.
class FindingSink {
 public:
  virtual void Add(Finding finding) = 0;
  // For a warning of the code that is no longer shown, as enough of its code were, or is turned
  // off: counts it as the summary does, and gives true.
  virtual bool CountsAlone(FindingCode warning) = 0;

  // A warning, whose message is made only when it is to be shown: a file may hold millions.
  template <typename Message>
  void Warn(TextPosition at, FindingCode code, Message&& message) {
    if (CountsAlone(code)) return;
    Add({Severity::kWarning, code, at, message(), {}, {}, {}});
  }

 protected:
  ~FindingSink() = default;
};

}  // namespace tiding::check
