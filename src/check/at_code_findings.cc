#include "check/at_code_findings.h"

#include <algorithm>
#include <string>

#include "bulletin/wildcat_codes.h"
#include "check/shown_text.h"

namespace tiding::check {

std::vector<LineFinding> AtCodeFindings(std::string_view text, CodePlace place,
                                        std::span<const BulletinStyle* const> styles) {
  std::vector<LineFinding> findings;
  if (std::ranges::find(styles, &kWildcatStyle) == styles.end()) return findings;
  bool ansi = std::ranges::find(styles, &kAnsiStyle) != styles.end();
  const std::string rest = place == CodePlace::kHeadline ? "headline" : "line";
  for (std::size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', at)) {
    std::optional<WildcatCode> code = WildcatCodeAt(text.substr(at));
    if (!code || code->Kind == WildcatCodeKind::kUnknown) {
      ++at;
      continue;
    }
    std::string quoted = Quoted(text.substr(at, code->Length));
    std::string acts;
    switch (code->Kind) {
      case WildcatCodeKind::kColour:
        acts = quoted + " makes the rest of the " + rest + " " +
               std::string(PcColourName(code->Foreground)) + " on " +
               std::string(PcColourName(code->Background)) + " for Wildcat! callers";
        break;
      case WildcatCodeKind::kClear:
        acts = quoted + " clears the Wildcat! callers' screen here, in the middle of the item";
        break;
      case WildcatCodeKind::kWaitForEnter:
        acts = quoted + " makes the Wildcat! board wait here until the caller presses Enter";
        break;
      case WildcatCodeKind::kUnknown:
        break;
    }
    findings.push_back({Severity::kWarning, kAtCodeCode, 0, at,
                        acts + (ansi ? "; the ANSI bulletin shows it as the text " + quoted : "") +
                            "; remove it, or keep it with --ignore at-code where it is meant"});
    at += code->Length;
  }
  return findings;
}

}  // namespace tiding::check
