/*
 * Settles a command line that ends the run by itself, or gives nothing so that the caller goes on.
 */
#include "run/companion.h"

#include "base/version.h"

namespace tiding {

std::optional<int> AnswerCommandLine(platform::Host& host, const CommandLineAnswer& answer,
                                     int trouble) {
  std::string program(answer.Program);
  // The mistake is tested first, so a wrong command line gets no help or version even when it
  // asks.
  if (!answer.Mistake.empty()) {
    host.WriteStandardError(program + ": " + answer.Mistake + "\nTry '" + program +
                            " --help' for more.\n");
    return trouble;
  }
  if (answer.Help) {
    host.WriteStandardOutput(answer.Usage);
    return 0;
  }
  if (answer.Version) {
    host.WriteStandardOutput(program + " (Tiding) " + std::string(kVersion) + "\n");
    return 0;
  }
  return std::nullopt;
}

}  // namespace tiding
