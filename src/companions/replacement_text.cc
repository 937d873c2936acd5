/*
 * Words a refused or failed replacement as one message, returned as a string for the caller to
 * show. The two functions share no state: a refusal is worded by its Reason with the companion's
 * own words set in, a failure by the host fault behind it. Names go through ShownName before they
 * enter a message.
 */
#include "companions/replacement_text.h"

#include "base/visible_text.h"
#include "companions/replace_file.h"
#include "platform/host_words.h"

namespace tiding {

using platform::Refusal;

std::string ReplaceRefusalText(const ReplacementWords& words, std::string_view name,
                               const platform::Refused& refused) {
  // The file as the caller named it; refused.Name can be another, such as a link or a folder, and
  // is shown separately.
  std::string shown = platform::ShownName(name);
  std::string program(words.Program);
  std::string option(words.Option);
  std::string unchanged = "; " + shown + " is unchanged";
  switch (refused.Reason) {
    case Refusal::kLinkLoop:
      return shown + ": its symbolic links lead round in a loop, to no file" + unchanged;
    case Refusal::kFolder:
      return platform::ShownName(refused.Name) + " is a folder, where " + option + " needs a file" +
             unchanged;
    case Refusal::kNotAFile:
      return shown + " is " + refused.Kind + ", not a file; " + option + " rewrites only a file";
    case Refusal::kPlantedLink:
      return shown + " leads through the symbolic link " + platform::ShownName(refused.Name) +
             " of " + platform::ShownName(refused.Owner) +
             ", who is neither you nor the owner of the file; " + program +
             " follows no link another user made" + unchanged;
    case Refusal::kSetId:
      return shown + " is " + refused.Kind + "; " + program + " does not rewrite it";
    case Refusal::kSecurityAttribute:
      return shown + " carries the attribute " + platform::ShownName(refused.Kind) + ", which " +
             program + " never copies; it does not rewrite it";
    case Refusal::kOwnerNotGiven:
      // With no user to run as, Kind holds the name of a group; for other reasons it holds a
      // description or an attribute.
      if (refused.User.empty()) {
        return shown + " belongs to " + platform::ShownName(refused.Owner) +
               "; only root, or a member of the group " + platform::ShownName(refused.Kind) +
               ", can give a new file that group" + unchanged;
      }
      return shown + " belongs to " + platform::ShownName(refused.Owner) + "; run " + option +
             " as " + platform::ShownName(refused.User) + unchanged;
    case Refusal::kAttributeNotKept:
      // A Kind that starts with "its " is a phrase that goes in as it stands; any other is an
      // attribute's name.
      return "cannot give the new " + shown + " " +
             (refused.Kind.starts_with("its ")
                  ? refused.Kind
                  : "the attribute " + platform::ShownName(refused.Kind)) +
             unchanged;
    case Refusal::kManyNames:
      // Names counts this one too: 2 gives "the other", 3 "the others".
      return shown + " has " + std::to_string(refused.Names) + " names; " + option +
             " would leave the other" + (refused.Names > 2 ? "s" : "") + " with " +
             std::string(words.Contents) + "; " + std::string(words.Instead);
    case Refusal::kNameTooLong:
      // The advice on backups is added only when the long name is not the one the caller gave, and
      // the companion has such advice.
      return platform::ShownName(refused.Name) + " is too long a name for its folder" +
             (refused.Name != name && !words.NoBackup.empty() ? "; " + std::string(words.NoBackup)
                                                              : std::string()) +
             unchanged;
    case Refusal::kInUse:
      return std::string(words.InUse) + " " + shown;
    // Leaves the switch for the general sentence below, which gives no reason.
    case Refusal::kNone:
      break;
  }
  return "cannot replace " + shown + unchanged;
}

std::string ReplaceFailureText(std::string_view name, const Failure& failure) {
  std::string shown = platform::ShownName(name);
  Fault reason = failure.HostCause().Reason;
  // Running out of memory may carry no host fault; without this the message would give no reason.
  // A fault that the host did report is kept.
  if (reason == Fault::kNone && (failure.Code() == ErrorCode::kOutOfMemory ||
                                 failure.Code() == ErrorCode::kOutOfStringSpace)) {
    reason = Fault::kNoMemory;
  }
  std::string text = "cannot replace " + shown;
  if (reason != Fault::kNone) text += ": " + std::string(FaultText(reason));
  // The file was changed during the run, so "is unchanged" would be false here.
  if (reason == Fault::kChangedWhileRead) return text + "; " + shown + " is left as it is now";
  return text + "; " + shown + " is unchanged";
}

}  // namespace tiding
