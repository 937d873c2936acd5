// Wildcat! display codes turned into what an ANSI terminal understands, so that a Wildcat!
// bulletin can be drawn by a stock terminal: @BF@ becomes an SGR sequence with background B and
// foreground F (PC colours; 8 to F bright), and the screen actions @CLS@ and @ENTER@ are dropped.
#pragma once

#include <string>
#include <string_view>

namespace tiding::testing {

std::string WildcatCodesToSgr(std::string_view bulletin);

}  // namespace tiding::testing
