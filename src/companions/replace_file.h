// Replacing a file's contents without ever losing the file. The new contents go to a new file
// beside it, which is flushed to the disk and put in its place in one step, the original kept as
// its backup. On any failure the original stays byte for byte as it was, and the new file goes.
#pragma once

#include <functional>
#include <memory>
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
  // The caller holds the file already (HoldForReplacing), for the whole of its run.
  bool Held = false;
};

// A replacement refused for what the file is, not for a fault of the host: the refusal, for the
// companions to word; its failure is the host's refusal of access.
class ReplaceRefused : public Failure {
 public:
  ReplaceRefused(Refused refused, Fault fault)
      : Failure(HostFault(FileOperation::kLookUp, fault), Address::kNone),
        refused_(std::move(refused)) {}
  const Refused& Refusal() const { return refused_; }

 private:
  Refused refused_;
};

// Looks `name` up as ReplaceFileContents does, refusing what it refuses, and holds the file
// against another run that replaces it while the result is open: a companion that mends a file
// holds it from its first read to its replacement. None for a missing file that is to be made.
// `backup`, where given, gets the name of the backup as the user would name it: beside the file
// that the links lead to.
std::unique_ptr<File> HoldForReplacing(Host& host, std::string_view name,
                                       const ReplaceOptions& options,
                                       std::string* backup = nullptr);

// Replaces the contents of the file `name` with the bytes that `write` writes to the new file,
// in as many pieces as it likes; `write` leaves the file open. The new file is the original's
// in all but its bytes: owner, group, permissions, access list, attributes. A name that is a
// symbolic link stays one: the file it points to is replaced, and its backup is made beside it.
// A link that points to no file is not followed: a new file would take the link's place, and is
// refused. So is a file with more than one name, unless the other is its backup's.
//
// Returns only on success, once the new file is in place; nothing fails after that. A refusal
// throws ReplaceRefused; on a failure of the host or of memory, the Failure carries the host's
// fault and the operation as its cause; a Failure that `write` throws passes as it is. Either
// way the original is as it was, any older backup too, and the new file is gone.
void ReplaceFileContents(Host& host, std::string_view name, const ReplaceOptions& options,
                         const std::function<void(File&)>& write);

// The name of a file's backup: its extension made .BAK, TIDING.TXT to TIDING.BAK, NEWS to
// NEWS.BAK. A file whose extension is BAK already gets a further one, so that its backup is
// never the file itself.
std::string BackupNameOf(std::string_view name);

}  // namespace tiding::platform
