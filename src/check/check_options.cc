/*
 * Reads the checker's command line into CheckOptions and writes its usage text. ParseCheckOptions
 * takes the words one at a time from an OptionReader, which also gathers the mistakes. Rules that
 * concern more than one option wait until all the words are read, and only then is the default for
 * the styles filled in and the reader's mistake handed back. The table of findings, kFindingRows,
 * supplies the warnings that the usage text lists, and its severities decide what --ignore
 * accepts.
 */
#include "check/check_options.h"

#include <algorithm>
#include <optional>

#include "base/limits.h"
#include "base/visible_text.h"
#include "companions/companion.h"
#include "companions/option_reader.h"

namespace tiding::check {

namespace {

// The warnings, as many to a line as a screen shows in one row, under the option's text.
std::string WarningList() {
  // Twenty spaces, the column at which the option texts in CheckUsage begin.
  constexpr std::string_view kIndent = "                    ";
  std::vector<std::string_view> names;
  for (const FindingRow& row : kFindingRows) {
    if (row.Kind == Severity::kWarning) names.push_back(row.Name);
  }
  std::string list;
  std::string line(kIndent);
  for (std::size_t index = 0; index < names.size(); ++index) {
    std::string word = std::string(names[index]) + (index + 1 < names.size() ? "," : "");
    // The 1 is for the space before the word. A line that holds only the indent takes its word
    // whatever the length, so no line is left with the indent alone.
    if (line.size() > kIndent.size() &&
        line.size() + 1 + word.size() > static_cast<std::size_t>(kWidestShownLine)) {
      list += line + "\n";
      line = kIndent;
    }
    line += (line.size() > kIndent.size() ? " " : "") + word;
  }
  // The last line is still in `line`, as the loop moves a line to the list only when the next word
  // does not fit.
  return list + line + "\n";
}

// The warnings of --ignore's value, separated by commas.
void Ignore(OptionReader& reader, const std::string& value, FindingCodeSet& ignored) {
  // The bound is <= so that what follows a last comma is looked up too: "at-code," has 8 bytes,
  // its comma is at 7, and start 8 still gives one more, empty name. An empty value is looked up
  // once in the same way.
  for (std::size_t start = 0; start <= value.size();) {
    // At the last name find gives npos, which min turns into the end of the value; start then
    // becomes size + 1 and the loop ends.
    std::size_t comma = std::min(value.find(',', start), value.size());
    std::string name = value.substr(start, comma - start);
    std::optional<FindingCode> code = CodeNamed(name);
    if (!code) {
      // The name is whatever was typed, so its control characters are escaped before a message
      // shows it. A wrong name does not end the loop: the names after it are still read.
      reader.NoteMistake("unknown warning '" + EscapeControls(name) + "'");
    } else if (RowOf(*code).Kind == Severity::kError) {
      reader.NoteMistake("'" + name + "' is an error, and errors cannot be turned off");
    } else {
      ignored.Insert(*code);
    }
    start = comma + 1;
  }
}

// The options that do not go together, or go only with another.
void NoteOptionsApart(OptionReader& reader, const CheckOptions& options) {
  if (options.Fix && options.Diff) reader.NoteMistake("--fix and --diff cannot go together");
  // Standard input has no file to mend in place or to name in a diff. The message names --fix when
  // both options are given.
  if ((options.Fix || options.Diff) && options.File == "-") {
    reader.NoteMistake(std::string(options.Fix ? "--fix" : "--diff") +
                       " works on a file, and '-' is standard input: save it in a file and name "
                       "that");
  }
  if (options.Strict && options.Diff) reader.NoteMistake("--strict does not go with --diff");
  if ((options.Fix || options.Diff) && options.Format == OutputFormat::kJson) {
    reader.NoteMistake("--fix and --diff write text, not json");
  }
  // Only a mend rewrites lines, so a character set chosen for a plain check would have no effect;
  // it is noted as a mistake rather than passed over.
  if (options.From != TextFrom::kJudged && !options.Fix && !options.Diff) {
    reader.NoteMistake("--from goes with --fix or --diff");
  }
  if (!options.KeepBackup && !options.Fix) reader.NoteMistake("--no-backup goes with --fix");
}

}  // namespace

// The warnings come from WarningList, so a warning added to the table appears here by itself. The
// other texts are laid out by hand: a new option's text should start at the same column, 20, and
// its further lines should be indented to it.
std::string CheckUsage() {
  return "Usage: tiding-check [OPTION]... [FILE]\n"
         "Check a news file for what makes tiding stop, and for what callers will see\n"
         "otherwise than meant. FILE is TIDING.TXT in the current directory by default,\n"
         "and '-' is standard input.\n"
         "\n"
         "  --style STYLE     check the bulletin of one style only: wildcat or ansi\n"
         "                    (both by default)\n"
         "  --format FORMAT   text (the default), or json for tools\n"
         "  --ignore CODES    turn off the warnings of these codes, separated by commas:\n" +
         WarningList() +
         "  --strict          end with 1 on a warning that is not turned off, too\n"
         "  --color WHEN      colour the output: auto (on a terminal), always or never\n"
         "  --fix             mend the file in place where the mend is sure, keeping the\n"
         "                    original as its .BAK file, then report what remains\n"
         "  --no-backup       with --fix, keep no .BAK file\n"
         "  --from CHARSET    with --fix or --diff, take the lines that may be code page\n"
         "                    437 or CHARSET (cp1252 or utf-8) for CHARSET, and write\n"
         "                    them in code page 437\n"
         "  --diff            show what --fix would change, as a unified diff; change\n"
         "                    nothing\n" +
         CompanionOptionsUsage() +
         "\n"
         "Exit status: 0 when tiding will write the bulletin, with warnings or none; 1\n"
         "when it would stop (with --strict, also when a warning is given); 2 when the\n"
         "file cannot be read or written or the command line is wrong. With --diff: 1\n"
         "when --fix would change the file, 0 when not.\n";
}

// A mistake does not stop the reading, so the options come back filled in as far as they were
// understood; the caller has to look at Mistake before it uses them.
ParsedCheckOptions ParseCheckOptions(std::span<const std::string> arguments) {
  ParsedCheckOptions parsed;
  CheckOptions& options = parsed.Options;
  // Tells a FILE that was typed from the default name, which options.File cannot do when the two
  // are the same.
  bool file_given = false;
  OptionReader reader(arguments);
  while (reader.Next()) {
    if (reader.IsHelp()) {
      options.Help = true;
    } else if (reader.IsOperand()) {
      if (file_given) reader.NoteMistake("only one FILE can be checked at a time");
      options.File = reader.Word();
      file_given = true;
    } else if (reader.Is("--version")) {
      options.Version = true;
    } else if (reader.Is("--style")) {
      // A style that is not recognised leaves the list as it was. A second --style replaces the
      // first instead of adding to it.
      if (const BulletinStyle* style = StyleValue(reader, "--style")) options.Styles = {style};
    } else if (reader.Is("--format")) {
      std::string value = reader.Value("--format");
      if (value == "text") {
        options.Format = OutputFormat::kText;
      } else if (value == "json") {
        options.Format = OutputFormat::kJson;
      } else {
        reader.NoteMistake("unknown format '" + EscapeControls(value) + "': text or json");
      }
    } else if (reader.Is("--ignore")) {
      Ignore(reader, reader.Value("--ignore"), options.Ignored);
    } else if (reader.Is("--strict")) {
      options.Strict = true;
    } else if (reader.Is("--fix")) {
      options.Fix = true;
    } else if (reader.Is("--diff")) {
      options.Diff = true;
    } else if (reader.Is("--utf-8")) {
      options.Utf8 = true;
    } else if (reader.Is("--no-backup")) {
      options.KeepBackup = false;
    } else if (reader.Is("--from")) {
      std::string value = reader.Value("--from");
      // These spellings are matched exactly: "utf8" is taken, but "Utf-8" is a mistake.
      if (value == "cp1252" || value == "CP1252" || value == "windows-1252") {
        options.From = TextFrom::kWindows1252;
      } else if (value == "utf-8" || value == "UTF-8" || value == "utf8") {
        options.From = TextFrom::kUtf8;
      } else {
        reader.NoteMistake("unknown character set '" + EscapeControls(value) +
                           "': cp1252 or utf-8");
      }
    } else if (reader.Is("--color") || reader.Is("--colour")) {
      if (std::optional<ColourChoice> choice = ColourValue(reader, "--color")) {
        options.Colour = *choice;
      }
    } else {
      reader.NoteMistake("unknown option '" + EscapeControls(reader.Word()) + "'");
    }
  }
  // This comes after the loop so that the order of the words does not matter: "--no-backup --fix"
  // is as good as "--fix --no-backup".
  NoteOptionsApart(reader, options);
  // An empty list means that no style was chosen. Filling it before the loop would serve as well
  // for --style, which assigns the list whole, but here the default and the choice cannot mix.
  if (options.Styles.empty()) options.Styles.assign(kBulletinStyles.begin(), kBulletinStyles.end());
  // Taken last, as NoteOptionsApart may have noted a mistake after the words were read.
  parsed.Mistake = reader.Mistake();
  return parsed;
}

}  // namespace tiding::check
