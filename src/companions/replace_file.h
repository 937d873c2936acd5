// Replacing a file's contents without ever losing the file. The new contents go to a new file
// beside it, which is flushed to the disk and put in its place in one step, the original kept as
// its backup. On any failure the original stays byte for byte as it was, and the new file goes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "platform/host.h"

namespace tiding::platform {

struct ReplaceOptions {
  // Keeps the original beside the new file under BackupNameOf its name, in the place of any
  // older backup.
  bool KeepBackup = true;
  // The original's stamp when it was opened for reading (File::Stamp): the replacement fails
  // when the file has changed since. None: its stamp when the replacement starts.
  std::optional<FileStamp> ReadAs = std::nullopt;
  // A name that no file has yet gets a new file in the same way: written beside it, flushed and
  // given the name in one step, never in the place of a file or a link that has it by then.
  // Otherwise a missing file fails the replacement.
  bool CreateMissing = false;
};

// Replaces the contents of the file `name` with the bytes that `write` writes to the new file,
// in as many pieces as it likes; `write` leaves the file open. A name that is a symbolic link
// stays one: the file it points to is replaced, and its backup is made beside it. A link that
// points to no file is not followed: a new file would take the link's place, and is refused.
//
// Returns only on success. On a failure of the host or of memory, the Failure carries the host's
// fault and the operation as its cause (ReplaceFailureText words it); a Failure that `write`
// throws passes as it is. Either way the original is as it was and the new file is gone.
void ReplaceFileContents(Host& host, std::string_view name, const ReplaceOptions& options,
                         const std::function<void(File&)>& write);

// The name of a file's backup: its extension made .BAK, TIDING.TXT to TIDING.BAK, NEWS to
// NEWS.BAK. A file whose extension is BAK already gets a further one, so that its backup is
// never the file itself.
std::string BackupNameOf(std::string_view name);

// A companion's message for a replacement that failed: "cannot replace TIDING.TXT: No space
// left on device; TIDING.TXT is unchanged". The name is shown as messages show names.
std::string ReplaceFailureText(std::string_view name, const Failure& failure);

}  // namespace tiding::platform
