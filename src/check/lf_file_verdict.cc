/*
 * Holds back the LF warnings of the first item until it is known whether they or one error for the
 * whole file should go on. A first error turns them into that single error if the first line ends
 * in LF alone; an item read whole, or the end, releases them. Once decided, the state does not
 * return to undecided.
 */
#include "check/lf_file_verdict.h"

#include "check/findings_flow.h"
#include "check/line_mending.h"

namespace tiding::check {

void LfFileVerdict::Add(Finding finding) {
  bool lf_warning = finding.Kind == Severity::kWarning && finding.Code == kLfLineEndsCode;
  switch (state_) {
    case State::kNot:
      break;
    case State::kUndecided:
      if (lf_warning) {
        held_.push_back(std::move(finding));
        return;
      }
      // Other warnings do not wait and may overtake held ones; FindingsFlow sorts by place before
      // it gives them out.
      if (finding.Kind == Severity::kError) {
        // The LF ends do not explain this error, so the held warnings go on first and the error
        // follows unchanged.
        if (held_.empty() || !bytes_.FirstLineEndIsLfAlone()) {
          Release();
          break;
        }
        state_ = State::kInStoppedItem;
        held_.clear();
        held_alone_ = 0;
        next_.Add({Severity::kError,
                   std::string(kLfFileCode),
                   {1, 1},
                   finding.ReportText +
                       ": the lines end in LF alone, so tiding reads the whole file as one line "
                       "and stops with \"" +
                       finding.ReportText + "\"; tiding-check --fix writes CR LF",
                   std::move(finding.Styles),
                   finding.ReportText,
                   finding.ReportAddress});
        return;
      }
      break;
    case State::kInStoppedItem:
      // Later errors of the same item are dropped with the LF warnings; other warnings still pass.
      if (lf_warning || finding.Kind == Severity::kError) return;
      break;
    case State::kAfterStoppedItem:
      if (lf_warning) return;
      break;
  }
  next_.Add(std::move(finding));
}

bool LfFileVerdict::CountsAlone(std::string_view warning_code) {
  if (warning_code != kLfLineEndsCode) return next_.CountsAlone(warning_code);
  switch (state_) {
    case State::kNot:
      return next_.CountsAlone(warning_code);
    case State::kUndecided:
      // The next sink has not seen the held warnings and cannot count them, so the limit is kept
      // here: of 120 such warnings, 50 are held and 70 counted.
      if (held_.size() < kShownOfEachCode) return next_.CountsAlone(warning_code);
      ++held_alone_;
      return true;
    case State::kInStoppedItem:
    case State::kAfterStoppedItem:
      return true;
  }
  return true;
}

void LfFileVerdict::Release() {
  if (state_ != State::kUndecided) return;
  state_ = State::kNot;
  // The held findings must go before the counted ones. FindingsFlow counts a warning alone only
  // when it already has kShownOfEachCode of that code; asked sooner, it would return false, and
  // the warning would be lost, as the result is not looked at here.
  for (Finding& finding : held_) next_.Add(std::move(finding));
  held_.clear();
  for (; held_alone_ > 0; --held_alone_) next_.CountsAlone(kLfLineEndsCode);
}

}  // namespace tiding::check
