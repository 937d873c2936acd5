// The findings on their way to the report. Those of the item being read are gathered, and given
// out in the order of the file once the reading has passed them; warnings turned off are dropped;
// after kShownOfEachCode findings of a code, the rest of that code are only counted. What is held
// is the current item's findings and a count for each code, whatever the size of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "check/finding.h"
#include "check/findings_report.h"

namespace tiding::check {

inline constexpr std::size_t kShownOfEachCode = 50;

class FindingsFlow final : public FindingSink {
 public:
  FindingsFlow(FindingsReport& report, const std::set<std::string, std::less<>>& ignored,
               std::span<const BulletinStyle* const> styles);

  // The same error in another style, at the same place, is one finding that concerns both.
  void Add(Finding finding) override;
  bool CountsAlone(std::string_view warning_code) override;
  // The reading has passed every byte before `position`: the findings before it are given out.
  void PassedTo(TextPosition position);
  // Gives out every finding left, then the summary.
  void End();

  bool TidingStops() const { return summary_.Errors > 0; }
  // Warnings given, those only counted too; none of those turned off.
  std::uint64_t Warnings() const { return summary_.Warnings; }

 private:
  void GiveOut(const Finding& finding);

  FindingsReport& report_;
  const std::set<std::string, std::less<>>& ignored_;
  std::span<const BulletinStyle* const> styles_;
  std::vector<Finding> waiting_;
  std::map<std::string, std::uint64_t, std::less<>> given_;  // of each code
  std::map<std::string, std::uint64_t, std::less<>> waiting_of_code_;
  std::map<std::string, std::uint64_t, std::less<>> alone_;  // counted, never shown
  Summary summary_;
};

}  // namespace tiding::check
