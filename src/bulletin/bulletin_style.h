// What makes one bulletin style differ from the other, as plain data: the file's name, the codes
// around an item's lines, and the lines the console shows for the style. Both styles share the
// frame of an item (bulletin_writer.h); a style supplies only these.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "base/limits.h"

namespace tiding {

// The language of a style's codes: Wildcat!'s @-codes, or ANSI (ECMA-48) escape sequences.
enum class BulletinKind { kWildcat, kAnsi };

// The pieces of a style, in the order of an item's lines (box_layout.h).
struct BulletinCodes {
  std::string_view Header;
  std::string_view TopLeft;
  std::string_view MiddleLeft;
  std::string_view HeadlineColour;
  std::string_view MiddleRight;
  std::string_view BottomLeft;
  std::string_view AfterBox;
  std::string_view BodyPrefix;
  std::span<const std::string_view> Trailer;
};

struct BulletinStyle {
  // How the companion programs' --style option names it, and how their messages do.
  std::string_view Name;
  std::string_view Title;
  // The file in the current directory, named exactly so.
  std::string_view FileName;
  BulletinKind Kind;
  BulletinCodes Codes;
  // What the console shows once the style is chosen, and when the bulletin is complete.
  std::span<const std::string_view> ProgressLines;
  std::span<const std::string_view> CompletionLines;
  // Whether the completion lines come before the files are closed, or after.
  bool CompletionBeforeClose;
};

// Whether the style's own lines, which no news file lengthens and the writer writes unchecked,
// are shorter than a text: the styles are made to be.
constexpr bool OwnLinesFit(const BulletinStyle& style) {
  bool fit =
      style.Codes.Header.size() <= kLongestText && style.Codes.AfterBox.size() <= kLongestText;
  for (std::string_view line : style.Codes.Trailer) fit = fit && line.size() <= kLongestText;
  return fit;
}

// The Wildcat! display file newsltr.bbs, whose colours and screen actions are @-codes.
extern const BulletinStyle kWildcatStyle;
// The ANSI file tiding.ans, whose colours are ANSI (ECMA-48) escape sequences.
extern const BulletinStyle kAnsiStyle;

// Both, the Wildcat! style first.
inline constexpr std::array<const BulletinStyle*, 2> kBulletinStyles = {&kWildcatStyle,
                                                                        &kAnsiStyle};

// The style of this Name ("wildcat"), or null.
inline const BulletinStyle* BulletinStyleNamed(std::string_view name) {
  for (const BulletinStyle* style : kBulletinStyles) {
    if (style->Name == name) return style;
  }
  return nullptr;
}

}  // namespace tiding
