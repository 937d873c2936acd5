// The command line of tiding-check.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "bulletin/bulletin_style.h"
#include "check/encodings.h"
#include "check/finding_code.h"
#include "companions/colour_choice.h"
#include "news/news_reader.h"

namespace tiding::check {

enum class OutputFormat { kText, kJson };

struct CheckOptions {
  std::string File = std::string(kNewsFileName);
  std::vector<const BulletinStyle*> Styles;  // in the order of kBulletinStyles
  OutputFormat Format = OutputFormat::kText;
  ColourChoice Colour = ColourChoice::kAuto;
  FindingCodeSet Ignored;             // warnings turned off
  bool Fix = false;                   // --fix: mend the file in place
  bool Diff = false;                  // --diff: show what --fix would change
  TextFrom From = TextFrom::kJudged;  // --from
  bool KeepBackup = true;             // no --no-backup
  bool Utf8 = false;                  // --utf-8: text in UTF-8 wherever it goes
  bool Strict = false;                // --strict: a warning fails as an error does
  bool Help = false;
  bool Version = false;
};

struct ParsedCheckOptions {
  CheckOptions Options;
  std::string Mistake;  // empty when the command line is right
};

ParsedCheckOptions ParseCheckOptions(std::span<const std::string> arguments);

// The help, made when it is asked for: no allocation before main can fail.
std::string CheckUsage();

}  // namespace tiding::check
