// How a companion words a replacement of a user's file that it refused or that failed: the
// platform says what happened (platform/replace_file.h), the companion says it in its terms.
#pragma once

#include <string>
#include <string_view>

#include "base/failure.h"
#include "platform/host.h"

namespace tiding {

struct ReplacementWords {
  std::string_view Program;   // "tiding-check"
  std::string_view Option;    // "--fix", as the user asked for the replacement
  std::string_view Contents;  // what another name would keep: "the old text"
  std::string_view Instead;   // what to do with a file of many names: "--diff shows the mends"
  std::string_view InUse;     // what another run does: "another tiding-check is mending"
  std::string_view NoBackup;  // how to mend without a backup, where there is one: "--no-backup ..."
};

// "cannot replace TIDING.TXT: No space left on device; TIDING.TXT is unchanged". The name is
// shown as messages show names.
std::string ReplaceFailureText(std::string_view name, const Failure& failure);
// The refusal's own sentence: "TIDING.TXT is setuid; tiding-check does not rewrite it".
std::string ReplaceRefusalText(const ReplacementWords& words, std::string_view name,
                               const platform::Refused& refused);

}  // namespace tiding
