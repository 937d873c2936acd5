#include "support/wildcat_codes.h"

#include <array>
#include <regex>

namespace tiding::testing {

std::string WildcatCodesToSgr(std::string_view bulletin) {
  static const std::regex kColourCode("@([0-9A-F])([0-9A-F])@");
  static constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};
  std::string text = std::regex_replace(std::string(bulletin), std::regex("@CLS@|@ENTER@"), "");
  std::string converted;
  auto last = text.cbegin();
  for (std::sregex_iterator code(text.begin(), text.end(), kColourCode), end; code != end; ++code) {
    converted.append(last, (*code)[0].first);
    int background = std::stoi((*code)[1].str(), nullptr, 16);
    int foreground = std::stoi((*code)[2].str(), nullptr, 16);
    converted += "\x1b[0;" + std::string(foreground >= 8 ? "1;" : "") +
                 std::to_string(40 + kAnsiOfPc[background & 7]) + ";" +
                 std::to_string(30 + kAnsiOfPc[foreground & 7]) + "m";
    last = (*code)[0].second;
  }
  converted.append(last, text.cend());
  return converted;
}

}  // namespace tiding::testing
