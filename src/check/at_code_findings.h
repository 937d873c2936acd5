// @-codes in the news text: the Wildcat! board acts on them where they stand in the bulletin (a
// colour, a cleared screen, a wait for Enter), while the ANSI bulletin's callers see them as
// text. A sysop may mean one, so each is a warning that says what callers of each style see.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "bulletin/bulletin_style.h"
#include "check/line_finding.h"

namespace tiding::check {

inline constexpr std::string_view kAtCodeCode = "at-code";

// Where the text stands in the item's heading or text lines.
enum class CodePlace { kHeadline, kTextLine };

// The findings of the codes a Wildcat! board acts on in `text`, at their bytes in it; none when
// the styles checked do not include the Wildcat! style.
std::vector<LineFinding> AtCodeFindings(std::string_view text, CodePlace place,
                                        std::span<const BulletinStyle* const> styles);

}  // namespace tiding::check
