/*
 * Frames a companion's run: AnswerCommandLine settles a run that the command line alone decides,
 * while RunCompanion calls the work, finishes standard output and turns failures into an exit
 * code. Write failures travel as platform::OutputFailure up to RunAndFinish; AnswerCommandLine
 * catches none, so its own are reported only when it is called inside the work. The remaining
 * functions make texts that companions share.
 */
#include "companions/companion.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <new>

#include "base/version.h"
#include "platform/host_words.h"
#include "platform/output_failure.h"

namespace tiding {
namespace {

// A message made of views, written whole: a message of a failure allocates nothing.
void WriteMessage(platform::Host& host, std::initializer_list<std::string_view> pieces) {
  std::array<char, 256> message{};
  std::size_t size = 0;
  for (std::string_view piece : pieces) {
    // What does not fit in the 256 bytes is cut without notice: with 250 filled, a piece of 10
    // gives 6, and whatever follows, the newline too, gives 0.
    std::size_t taken = std::min(piece.size(), message.size() - size);
    std::copy_n(piece.begin(), taken, message.begin() + static_cast<std::ptrdiff_t>(size));
    size += taken;
  }
  host.StandardErrorText().Write({message.data(), size});
}

}  // namespace

// A mistake wins over the help, and the help over the version, so a wrong option beside --help
// still ends with `trouble`.
std::optional<int> AnswerCommandLine(platform::Host& host, const CommandLineAnswer& answer,
                                     int trouble) {
  std::string program(answer.Program);
  if (!answer.Mistake.empty()) {
    host.StandardErrorText().Write(
        program + ": " + answer.Mistake + "\n" + std::string(platform::ForHost("Try '", "Type ")) +
        program + std::string(platform::ForHost(" --help' for more.\n", " /? for more.\n")));
    return trouble;
  }
  if (answer.Help) {
    host.StandardOutputText().Write(answer.Usage());
    return 0;
  }
  if (answer.Version) {
    host.StandardOutputText().Write(program + " (Tiding) " + std::string(kVersion) + "\n" +
                                    std::string(kCopyrightLine) + "\n");
    return 0;
  }
  return std::nullopt;
}

namespace {

int RunAndFinish(platform::Host& host, std::string_view program, int trouble,
                 const std::function<int()>& work) {
  try {
    // Stays `trouble` when the work runs out of memory, as nothing is assigned then.
    int exit_code = trouble;
    try {
      exit_code = work();
    } catch (const std::bad_alloc&) {
      // The last boundary of a failed allocation: what the companion's own catches left.
      WriteMessage(host, {program, ": out of memory\n"});
    }
    // Reached after a failed allocation too, so that text already written still gets finished. It
    // stands inside the outer try because a failure here must turn even a 0 from the work into
    // `trouble`.
    host.StandardOutputText().Finish();
    return exit_code;
  } catch (const platform::OutputFailure& failure) {
    try {
      WriteMessage(host, {program, ": ", failure.Message(), "\n"});
    } catch (const platform::OutputFailure&) {
      // Standard error is gone too: the exit code alone tells.
    }
    return trouble;
  }
}

}  // namespace

int RunCompanion(platform::Host& host, std::string_view program, int trouble,
                 const std::function<int()>& work) {
  int exit_code = RunAndFinish(host, program, trouble, work);
  host.WaitBeforeClosing();
  return exit_code;
}

std::string CompanionOptionsUsage() {
  return std::string(platform::ForHost(
             "  --utf-8           write UTF-8 (as the text is anyway)\n",
             "  --utf-8           write UTF-8 to a file or a pipe too, not the console's\n"
             "                    code page\n")) +
         std::string(platform::ForHost("  -h, --help        show this help and end\n",
                                       "  /?, -h, --help    show this help and end\n")) +
         "  --version         show the version and end\n";
}

std::string CannotReadText(std::string_view name, const Failure& failure) {
  return "cannot read " + platform::ShownName(name) + ": " + std::string(ErrorText(failure.Code()));
}

}  // namespace tiding
