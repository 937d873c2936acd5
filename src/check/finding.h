// One thing the checker found in a news file: an error that makes tiding stop, or a warning about
// something the bulletin will show otherwise than its writer meant.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bulletin/bulletin_style.h"

namespace tiding::check {

enum class Severity { kError, kWarning };

struct Finding {
  Severity Kind;
  std::string Code;      // short, stable, the name to turn a warning off by
  std::uint64_t Offset;  // where in the file, in bytes from its start
  std::string Message;   // one line, in UTF-8
  // The styles an error concerns; empty when it concerns every style asked for.
  std::vector<const BulletinStyle*> Styles;
  std::string ReportText;  // for an error: the text of tiding's report, "Input past end of file"
  std::string ReportAddress = {};  // and its address, "2000:0040"
};

}  // namespace tiding::check
