// What the console shows in a normal run, line by line.
#pragma once

#include <string>
#include <vector>

namespace tiding::testing {

enum class Style { kWildcat, kAnsi };

inline std::vector<std::string> NormalRunLines(Style style) {
  std::vector<std::string> lines = {
      "\xFE ",
      "\xFE ",
      "\xFE ",
      "Tiding v3.0:  News file generator for Wildcat! v5",
      "Written and kept up by the Tiding authors; free to use.",
      "After Crier, the newslist generator by its authors.",
      "",
  };
  if (style == Style::kWildcat) {
    lines.insert(lines.end(), {"WC5 output option enabled.  Generating WC5 output . . .", "",
                               "Processing Complete!  Check out NEWSLTR.BBS for your output."});
  } else {
    lines.insert(lines.end(), {"ANSI output option enabled.  Generating ANSI output . . .", "",
                               "Processing Complete!  Check out TIDING.ANS for your output."});
  }
  return lines;
}

// The rows of the screen after a normal run, from row 1 to row 7.
inline std::vector<std::string> NormalRunScreen(Style style, const std::string& bullet) {
  std::vector<std::string> lines = NormalRunLines(style);
  return {bullet + " " + lines[3],
          bullet + " " + lines[4],
          bullet + " " + lines[5],
          "",
          lines[7],
          "",
          lines[9]};
}

}  // namespace tiding::testing
