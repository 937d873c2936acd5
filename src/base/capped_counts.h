// Of each kind of message that a file may give millions of, the first kShownOfEachKind are shown
// and the rest only counted, for a line at the end that says how many more there were.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace tiding {

inline constexpr std::uint64_t kShownOfEachKind = 50;

template <std::size_t Kinds>
class CappedCounts {
 public:
  // Counts one more of the kind: true while it is among those shown.
  bool Count(std::size_t kind) { return ++counts_[kind] <= kShownOfEachKind; }
  std::uint64_t Counted(std::size_t kind) const { return counts_[kind]; }
  std::uint64_t NotShown(std::size_t kind) const {
    return counts_[kind] - std::min(counts_[kind], kShownOfEachKind);
  }

 private:
  std::array<std::uint64_t, Kinds> counts_{};
};

}  // namespace tiding
