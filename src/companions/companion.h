// What every companion program does around its own work: a mistake on the command line is
// reported on standard error with a hint, --help prints the usage, --version the version; and
// every write to standard output and standard error is checked, as is the end of standard
// output.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "platform/host.h"

namespace tiding {

struct CommandLineAnswer {
  std::string_view Program;  // "tiding-check"
  std::string Mistake;       // empty when the command line is right
  bool Help = false;
  bool Version = false;
  std::string (*Usage)();  // made only when the help is asked for
};

// The exit code when the command line alone ends the run: `trouble` after a mistake, 0 after
// the help or the version. None when the program goes on with its work.
std::optional<int> AnswerCommandLine(platform::Host& host, const CommandLineAnswer& answer,
                                     int trouble);

// Runs a companion's work and then finishes its standard output; gives the work's exit code.
// A write to standard output or standard error that fails, or the end of standard output,
// makes it `trouble`, with "PROGRAM: write error: CAUSE" on standard error as long as that can
// still be written, as the tools of the system do; so does a pager that did not show the text,
// with a message that says how it ended; a failed allocation makes it `trouble` with
// "PROGRAM: out of memory". At the end, in a console of its own, it waits for a key before the
// window closes.
int RunCompanion(platform::Host& host, std::string_view program, int trouble,
                 const std::function<int()>& work);

// The usage text's lines of the options every companion takes: --utf-8, the help, the version.
std::string CompanionOptionsUsage();

// The message of a file that a companion could not read: "cannot read NAME: " and the text of
// the failure's number, the name shown visibly.
std::string CannotReadText(std::string_view name, const Failure& failure);

}  // namespace tiding
