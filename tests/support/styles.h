// The two bulletin styles as a user meets them: the argument that chooses one, the file it
// writes, and the lines the console shows in a normal run. Tests loop or parameterize over these.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace tiding::testing {

struct Style {
  std::string Name;  // for the names of parameterized tests
  std::vector<std::string> Arguments;
  std::string Bulletin;
  // The bulletin file of the other style, which a run of this one never touches.
  std::string OtherBulletin;
  std::vector<std::string> ProgressLines;
  std::vector<std::string> CompletionLines;
};

inline const Style kWildcat = {
    "Wildcat",
    {},
    "newsltr.bbs",
    "tiding.ans",
    {"WC5 output option enabled.  Generating WC5 output . . ."},
    {"", "Processing Complete!  Check out NEWSLTR.BBS for your output."},
};

inline const Style kAnsi = {
    "Ansi",
    {"x"},
    "tiding.ans",
    "newsltr.bbs",
    {"ANSI output option enabled.  Generating ANSI output . . .", ""},
    {"Processing Complete!  Check out TIDING.ANS for your output."},
};

inline const std::array<Style, 2> kStyles = {kWildcat, kAnsi};

// The argument text of the style: its arguments joined by blanks.
inline std::string ArgumentTextOf(const Style& style) {
  return style.Arguments.empty() ? "" : style.Arguments[0];
}

// The banner's lines, as redirected output has them.
inline std::vector<std::string> BannerLines() {
  return {"\xFE ",
          "\xFE ",
          "\xFE ",
          "Tiding v3.0:  News file generator for Wildcat! v5",
          "Written and kept up by the Tiding authors; free to use.",
          "After Crier, the newslist generator by its authors.",
          ""};
}

// What the console shows in a normal run, line by line.
inline std::vector<std::string> NormalRunLines(const Style& style) {
  std::vector<std::string> lines = BannerLines();
  lines.insert(lines.end(), style.ProgressLines.begin(), style.ProgressLines.end());
  lines.insert(lines.end(), style.CompletionLines.begin(), style.CompletionLines.end());
  return lines;
}

// The rows of the screen after a normal run, from row 1 to row 7: the same in both styles.
inline std::vector<std::string> NormalRunScreen(const Style& style, const std::string& bullet) {
  std::vector<std::string> lines = NormalRunLines(style);
  return {bullet + " " + lines[3],
          bullet + " " + lines[4],
          bullet + " " + lines[5],
          "",
          lines[7],
          "",
          lines[9]};
}

inline void PrintTo(const Style& style, std::ostream* out) { *out << style.Name; }

}  // namespace tiding::testing
