// The command line of tiding-show.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "bulletin/bulletin_style.h"
#include "companions/colour_choice.h"

namespace tiding::show {

struct ShowOptions {
  std::optional<std::string> File;              // none: what the current directory holds
  const BulletinStyle* Style = &kWildcatStyle;  // for a news file
  bool Html = false;
  std::optional<std::string> Output;  // the page's file, for --html
  std::optional<std::string> Title;
  int Rows = 25;  // of the callers' screen
  ColourChoice Colour = ColourChoice::kAuto;
  bool Help = false;
  bool Utf8 = false;  // --utf-8: text in UTF-8 wherever it goes
  bool Version = false;
};

struct ParsedShowOptions {
  ShowOptions Options;
  std::string Mistake;  // empty when the command line is right
};

ParsedShowOptions ParseShowOptions(std::span<const std::string> arguments);

// The help, made when it is asked for: no allocation before main can fail.
std::string ShowUsage();

// The most rows --rows takes.
inline constexpr int kMostRows = 9999;

}  // namespace tiding::show
