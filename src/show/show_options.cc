/*
 * Turns the words of a command line into a ParsedShowOptions, and makes the help text that
 * describes them. An OptionReader hands over one word at a time, and the loop stores what it means
 * in the options, starting from the defaults that ShowOptions declares. Errors neither throw nor
 * stop the loop: they are noted on the reader, and its mistake is copied into the result at the
 * end. A caller has to look at Mistake before it uses Options, which can hold a refused value
 * beside it.
 */
#include "show/show_options.h"

#include <charconv>

#include "companions/companion.h"
#include "companions/option_reader.h"
#include "platform/host_words.h"

namespace tiding::show {

std::string ShowUsage() {
  // The defaults are spelled out here by hand, so a change to one in ShowOptions, such as the 25
  // rows or the wildcat style, has to be made in this text too.
  return "Usage: tiding-show [OPTION]... [FILE]\n"
         "Show a bulletin as the board's callers see it: on this terminal, or as a web\n"
         "page. FILE is a Wildcat! bulletin (newsltr.bbs), an ANSI bulletin\n"
         "(tiding.ans), or a news file, which is converted as tiding converts it, and\n"
         "'-' is standard input. Without FILE, the first of newsltr.bbs, tiding.ans and\n"
         "TIDING.TXT in the current directory is shown.\n"
         "\n"
         "  --style STYLE     the style a news file is shown in: wildcat (the default)\n"
         "                    or ansi\n"
         "  --html            write one standalone HTML page of it instead\n"
         "  -o, --output FILE write the page to FILE rather than to standard output\n"
         "                    (with --html only)\n"
         "  --title TEXT      the page's title (the file's name by default; with --html\n"
         "                    only)\n"
         "  --rows N          the rows of the callers' screen (25 by default)\n"
         "  --color WHEN      colour the terminal's text: auto (on a terminal, unless\n"
         "                    NO_COLOR is set and not empty), always or never\n" +
         CompanionOptionsUsage() + "\n" +
         std::string(platform::ForHost(
             "On a terminal, a bulletin taller than the terminal goes through $PAGER (less -R\n"
             "when it is not set). Exit status: 0 when it was shown, 2 when it could not be.\n",
             "In the console, a bulletin taller than the window is shown a screen at a time,\n"
             "or given to the command that the variable PAGER names (set PAGER=more). Exit\n"
             "status: 0 when it was shown, 2 when it could not be.\n"));
}

ParsedShowOptions ParseShowOptions(std::span<const std::string> arguments) {
  ParsedShowOptions parsed;
  ShowOptions& options = parsed.Options;
  OptionReader reader(arguments);
  while (reader.Next()) {
    if (reader.IsHelp()) {
      // The loop reads on after this, so "--help --bogus" gives both Help and a mistake, and the
      // caller decides which comes first.
      options.Help = true;
    } else if (reader.IsOperand()) {
      if (options.File) reader.NoteMistake("only one FILE can be shown at a time");
      options.File = reader.Word();
    } else if (reader.Is("--version")) {
      options.Version = true;
    } else if (reader.Is("--html")) {
      options.Html = true;
    } else if (reader.Is("--style")) {
      // A null style leaves the one set before, at first the default, in place.
      if (const BulletinStyle* style = StyleValue(reader, "--style")) options.Style = style;
    } else if (reader.IsShort('o')) {
      // As getopt takes it, "-o=x.html" would name the file "=x.html": more likely a slip.
      if (reader.Word().starts_with("-o=")) {
        reader.NoteMistake("'" + reader.Word() + "': -o takes its file as -oFILE or -o FILE; " +
                           "--output=FILE takes it after '='");
      }
      options.Output = reader.Value("-o");
    } else if (reader.Is("--output")) {
      options.Output = reader.Value("--output");
    } else if (reader.Is("--title")) {
      options.Title = reader.Value("--title");
    } else if (reader.Is("--utf-8")) {
      options.Utf8 = true;
    } else if (reader.Is("--rows")) {
      std::string value = reader.Value("--rows");
      int rows = 0;
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), rows);
      // The whole value must be a number: "25x" stops before its end, an empty value or one too
      // large for an int gives an error, and "0" or "-5" parses but is below 1.
      if (error != std::errc() || end != value.data() + value.size() || rows < 1 ||
          rows > kMostRows) {
        reader.NoteMistake("--rows takes a number from 1 to " + std::to_string(kMostRows) +
                           ", not '" + value + "'");
      }
      options.Rows = rows;
    } else if (reader.Is("--color") || reader.Is("--colour")) {
      if (std::optional<ColourChoice> choice = ColourValue(reader, "--color")) {
        options.Colour = *choice;
      }
    } else {
      reader.NoteMistake("unknown option '" + reader.Word() + "'");
    }
  }
  // Checked only after the last word, so the order is free: "-o x.html --html" is as good as
  // "--html -o x.html".
  if (options.Output && !options.Html) reader.NoteMistake("--output needs --html");
  if (options.Title && !options.Html) reader.NoteMistake("--title needs --html");
  // Taken last, so that the two checks above are heard as well.
  parsed.Mistake = reader.Mistake();
  return parsed;
}

}  // namespace tiding::show
