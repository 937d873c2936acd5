#include "check/check_options.h"

#include <algorithm>

#include "run/option_reader.h"

namespace tiding::check {

const std::vector<std::string> kWarningCodes = {
    "lf-line-ends", "utf-8",         "tab",      "wide-line",
    "cut-headline", "unknown-month", "nul-byte", "end-of-file-byte",
    "empty-file"};

const std::vector<std::string> kErrorCodes = {
    "input-past-end",  "after-last-item", "line-too-long",          "too-many-lines",
    "no-room-for-box", "box-too-wide",    "bulletin-line-too-long", "item-too-large"};

const std::string_view kCheckUsage =
    "Usage: tiding-check [OPTION]... [FILE]\n"
    "Check a news file for what makes tiding stop, and for what callers will see otherwise\n"
    "than meant. FILE is TIDING.TXT in the current directory by default.\n"
    "\n"
    "  --style STYLE     check the bulletin of one style only: wildcat or ansi\n"
    "                    (both by default)\n"
    "  --format FORMAT   text (the default), or json for tools\n"
    "  --ignore CODES    turn off the warnings of these codes, separated by commas:\n"
    "                    lf-line-ends, utf-8, tab, wide-line, cut-headline,\n"
    "                    unknown-month, nul-byte, end-of-file-byte, empty-file\n"
    "  --color WHEN      colour the output: auto (on a terminal), always or never\n"
    "      --help        show this help and end\n"
    "      --version     show the version and end\n"
    "\n"
    "Exit status: 0 when tiding will write the bulletin, with warnings or none; 1 when it\n"
    "would stop; 2 when the file cannot be read or the command line is wrong.\n";

namespace {

// The option's value, or the mistake of a missing one.
bool TakeValue(OptionReader& reader, const char* name, std::string& value, std::string& mistake) {
  std::optional<std::string> taken = reader.Value();
  if (!taken) {
    mistake = std::string("option '") + name + "' needs a value";
    return false;
  }
  value = *taken;
  return true;
}

}  // namespace

ParsedCheckOptions ParseCheckOptions(std::span<const std::string> arguments) {
  ParsedCheckOptions parsed;
  CheckOptions& options = parsed.Options;
  std::string& mistake = parsed.Mistake;
  bool file_given = false;
  OptionReader reader(arguments);
  while (mistake.empty() && reader.Next()) {
    std::string value;
    if (reader.IsOperand()) {
      if (file_given) mistake = "only one FILE can be checked at a time";
      options.File = reader.Word();
      file_given = true;
    } else if (reader.Is("--help")) {
      options.Help = true;
    } else if (reader.Is("--version")) {
      options.Version = true;
    } else if (reader.Is("--style")) {
      if (!TakeValue(reader, "--style", value, mistake)) break;
      if (const BulletinStyle* style = BulletinStyleNamed(value)) {
        options.Styles = {style};
      } else {
        mistake = "unknown style '" + value + "': wildcat or ansi";
      }
    } else if (reader.Is("--format")) {
      if (!TakeValue(reader, "--format", value, mistake)) break;
      if (value == "text") {
        options.Format = OutputFormat::kText;
      } else if (value == "json") {
        options.Format = OutputFormat::kJson;
      } else {
        mistake = "unknown format '" + value + "': text or json";
      }
    } else if (reader.Is("--ignore")) {
      if (!TakeValue(reader, "--ignore", value, mistake)) break;
      for (std::size_t start = 0; start <= value.size();) {
        std::size_t comma = std::min(value.find(',', start), value.size());
        std::string code = value.substr(start, comma - start);
        if (std::find(kWarningCodes.begin(), kWarningCodes.end(), code) == kWarningCodes.end()) {
          mistake = "unknown warning '" + code + "'";
        }
        options.Ignored.insert(code);
        start = comma + 1;
      }
    } else if (reader.Is("--color") || reader.Is("--colour")) {
      if (!TakeValue(reader, "--color", value, mistake)) break;
      if (std::optional<ColourChoice> choice = ColourChoiceNamed(value)) {
        options.Colour = *choice;
      } else {
        mistake = "unknown colour choice '" + value + "': auto, always or never";
      }
    } else {
      mistake = "unknown option '" + reader.Word() + "'";
    }
  }
  if (options.Styles.empty()) options.Styles.assign(kBulletinStyles.begin(), kBulletinStyles.end());
  return parsed;
}

}  // namespace tiding::check
