// The findings as the user reads them: one line a finding, as compilers print theirs, so that
// editors jump to the line, then a summary; or one JSON document for tools.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/text_positions.h"
#include "check/finding.h"

namespace tiding::check {

struct ReportContext {
  std::string FileName;
  std::span<const BulletinStyle* const> Styles;  // the styles checked
  bool Colour = false;
};

// Findings in the order of the file.
std::string TextReport(const std::vector<Finding>& findings, const TextPositions& positions,
                       const ReportContext& context);
std::string JsonReport(const std::vector<Finding>& findings, const TextPositions& positions,
                       const ReportContext& context);

}  // namespace tiding::check
