#include "check/findings_flow.h"

#include <algorithm>

namespace tiding::check {

FindingsFlow::FindingsFlow(FindingsReport& report, const FindingCodeSet& ignored,
                           std::span<const BulletinStyle* const> styles)
    : report_(report), ignored_(ignored), styles_(styles) {
  summary_.Stops.resize(styles.size());
}

void FindingsFlow::Add(Finding finding) {
  if (finding.Kind == Severity::kWarning && ignored_.Contains(finding.Code)) return;
  if (finding.Kind == Severity::kError) {
    for (Finding& waiting : waiting_) {
      if (waiting.Kind == Severity::kError && waiting.At == finding.At &&
          waiting.Message == finding.Message) {
        waiting.Styles.insert(waiting.Styles.end(), finding.Styles.begin(), finding.Styles.end());
        return;
      }
    }
  }
  if (finding.Kind == Severity::kWarning) ++waiting_of_code_[IndexOf(finding.Code)];
  waiting_.push_back(std::move(finding));
}

bool FindingsFlow::CountsAlone(FindingCode warning) {
  if (ignored_.Contains(warning)) return true;
  // Every finding still to come stands after those given out and those waiting, which one item
  // may hold millions of (an LF alone on each line of a file that tiding reads as one line).
  std::size_t code = IndexOf(warning);
  if (given_.Counted(code) + waiting_of_code_[code] < kShownOfEachKind) return false;
  ++alone_[code];
  ++summary_.Warnings;
  return true;
}

void FindingsFlow::PassedTo(TextPosition position) {
  // The byte warnings of the bytes read ahead of the item wait for the next.
  auto passed =
      std::stable_partition(waiting_.begin(), waiting_.end(),
                            [position](const Finding& f) { return f.Order() < position; });
  // Both steps are stable: findings of equal order keep the order they were added in.
  std::stable_sort(waiting_.begin(), passed,
                   [](const Finding& a, const Finding& b) { return a.Order() < b.Order(); });
  for (auto finding = waiting_.begin(); finding != passed; ++finding) GiveOut(*finding);
  waiting_.erase(waiting_.begin(), passed);
}

void FindingsFlow::End() {
  PassedTo({UINT64_MAX, UINT64_MAX});
  for (FindingCode code : kCodesByName) {
    std::uint64_t not_shown = alone_[IndexOf(code)] + given_.NotShown(IndexOf(code));
    if (not_shown > 0) summary_.NotShown.emplace_back(code, not_shown);
  }
  report_.End(summary_);
}

void FindingsFlow::GiveOut(const Finding& finding) {
  if (finding.Kind == Severity::kWarning) --waiting_of_code_[IndexOf(finding.Code)];
  if (finding.Kind == Severity::kError) {
    ++summary_.Errors;
    for (std::size_t style = 0; style < styles_.size(); ++style) {
      bool concerns = finding.Styles.empty() || std::ranges::count(finding.Styles, styles_[style]);
      if (concerns && !summary_.Stops[style])
        summary_.Stops[style] = {finding.At, finding.ReportText};
    }
  } else {
    ++summary_.Warnings;
  }
  if (given_.Count(IndexOf(finding.Code))) report_.Show(finding);
}

}  // namespace tiding::check
