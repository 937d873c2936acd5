// A file whose lines end in LF alone, as a Linux editor saves it: tiding ends lines at CR only,
// so it reads the whole file as one line and stops in the first item. That is one error, at line
// 1, which says so with tiding's report, in place of the errors that name only its effect and of
// an lf-line-ends warning a line.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "check/byte_warnings.h"
#include "check/finding.h"

namespace tiding::check {

inline constexpr std::string_view kLfFileCode = "lf-file";

// Stands between the checks and the next sink. The lf-line-ends warnings of the first item wait
// (kShownOfEachCode of them, the rest counted) until the item is read whole, when they are given
// out, or tiding stops in it, when they are dropped.
class LfFileVerdict final : public FindingSink {
 public:
  LfFileVerdict(FindingSink& next, const ByteWarnings& bytes) : next_(next), bytes_(bytes) {}

  void Add(Finding finding) override;
  bool CountsAlone(std::string_view warning_code) override;
  // An item was read whole: the file is not one tiding reads as one line.
  void ItemRead() { Release(); }
  // The reading goes on to the next item: its errors are its own.
  void ItemStarted() {
    if (state_ == State::kInStoppedItem) state_ = State::kAfterStoppedItem;
  }
  void End() { Release(); }

 private:
  enum class State { kUndecided, kNot, kInStoppedItem, kAfterStoppedItem };
  void Release();

  FindingSink& next_;
  const ByteWarnings& bytes_;
  State state_ = State::kUndecided;
  std::vector<Finding> held_;
  std::uint64_t held_alone_ = 0;
};

}  // namespace tiding::check
