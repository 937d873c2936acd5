/*
 * Drops the screen actions, then walks the colour codes from left to right, copying the text
 * between them and writing an SGR sequence for each. Codes with lowercase digits do not match and
 * stay as text.
 */
#include "support/wildcat_codes.h"

#include <regex>

#include "base/pc_colour.h"

namespace tiding::testing {

std::string WildcatCodesToSgr(std::string_view bulletin) {
  static const std::regex kColourCode("@([0-9A-F])([0-9A-F])@");
  std::string text = std::regex_replace(std::string(bulletin), std::regex("@CLS@|@ENTER@"), "");
  std::string converted;
  auto last = text.cbegin();
  for (std::sregex_iterator code(text.begin(), text.end(), kColourCode), end; code != end; ++code) {
    converted.append(last, (*code)[0].first);
    int background = std::stoi((*code)[1].str(), nullptr, 16);
    int foreground = std::stoi((*code)[2].str(), nullptr, 16);
    // The leading 0 resets first, so bold from a bright foreground does not carry over to a dark
    // one.
    converted += "\x1b[0;" + std::string(foreground >= 8 ? "1;" : "") +
                 std::to_string(40 + AnsiColourOf(static_cast<PcColour>(background))) + ";" +
                 std::to_string(30 + AnsiColourOf(static_cast<PcColour>(foreground))) + "m";
    last = (*code)[0].second;
  }
  converted.append(last, text.cend());
  return converted;
}

}  // namespace tiding::testing
