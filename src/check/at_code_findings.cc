/*
 * Turns each colour, clear or wait code in one piece of news text into a warning worded for the
 * callers it affects. The scan goes from @ to @, asks WildcatCodeAt what begins there, and builds
 * one message for each code the board acts on. The styles checked decide whether anything is
 * reported at all and whether the message tells what ANSI callers see.
 */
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
  // The board reads on past the headline into the box's own code after it, whose @ can close a
  // code that the headline's last bytes begin.
  std::string bulletin(text);
  if (place == CodePlace::kHeadline) bulletin += kWildcatStyle.Codes.MiddleRight;
  // The search runs over text, not over bulletin, so the box's own codes are not reported; only a
  // code that begins in the headline can reach into them.
  for (std::size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', at)) {
    std::optional<WildcatCode> code = WildcatCodeAt(std::string_view(bulletin).substr(at));
    if (!code || code->Kind == WildcatCodeKind::kUnknown) {
      // One byte on, not past the whole code: in "@foo@0F@" the @ that closes "@foo@" also opens
      // the colour code "@0F@".
      ++at;
      continue;
    }
    // In the headline "News @0F" of 8 bytes, at is 5 and Length is 4: 9 is more than 8, so the
    // closing @ is the box's.
    bool closed_by_box = at + code->Length > text.size();
    std::string quoted = Quoted(text.substr(at, code->Length));
    std::string message = quoted;
    if (closed_by_box) {
      message +=
          " at the end of the headline and the \"@\" that begins the box's colour code "
          "after it make " +
          Quoted(bulletin.substr(at, code->Length)) + ", which";
    }
    switch (code->Kind) {
      case WildcatCodeKind::kColour:
        message += " makes the rest of the ";
        message += closed_by_box ? "box's line" : rest;
        message += " ";
        message += PcColourName(code->Foreground);
        message += " on ";
        message += PcColourName(code->Background);
        message += " for Wildcat! callers";
        if (closed_by_box) message += ", with the rest of that code as text";
        break;
      case WildcatCodeKind::kClear:
        message += " clears the Wildcat! callers' screen here, in the middle of the item";
        break;
      case WildcatCodeKind::kWaitForEnter:
        message += " makes the Wildcat! board wait here until the caller presses Enter";
        break;
      case WildcatCodeKind::kUnknown:
        break;
    }
    if (ansi) message += "; the ANSI bulletin shows it as the text " + quoted;
    message += "; remove it, or keep it with --ignore at-code where it is meant";
    findings.push_back({Severity::kWarning, FindingCode::kAtCode, 0, at, std::move(message)});
    // The closing @ is used up and cannot open another code. When this lands past the end of the
    // text, find returns npos and the loop ends.
    at += code->Length;
  }
  return findings;
}

}  // namespace tiding::check
