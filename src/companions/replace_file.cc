#include "companions/replace_file.h"

#include <new>
#include <optional>
#include <utility>

namespace tiding::platform {
namespace {

// One step of the replacement: memory that cannot be had is a fault of that step.
template <typename Step>
decltype(auto) During(FileOperation operation, Step&& step) {
  return NoMemoryIsAFault(operation, Address::kNone, std::forward<Step>(step));
}

[[noreturn]] void Refuse(Refused refused, Fault fault = Fault::kAccessRefused) {
  throw ReplaceRefused(std::move(refused), fault);
}

LookedUp LookUp(Host& host, std::string_view name) {
  LookedUp looked_up = During(FileOperation::kLookUp, [&] { return host.TryLookUp(name); });
  if (looked_up.Refusal.Reason != Refusal::kNone) Refuse(looked_up.Refusal, looked_up.Reason);
  if (looked_up.Reason != Fault::kNone)
    FailWithFault(FileOperation::kLookUp, looked_up.Reason, Address::kNone);
  return looked_up;
}

void ExpectUnchanged(const FileStamp& now, const FileStamp& before) {
  if (!IsUnchanged(now, before))
    FailWithFault(FileOperation::kReplace, Fault::kChangedWhileRead, Address::kNone);
}

bool IsBak(std::string_view extension) {
  return extension.size() == 3 && (extension[0] == 'B' || extension[0] == 'b') &&
         (extension[1] == 'A' || extension[1] == 'a') &&
         (extension[2] == 'K' || extension[2] == 'k');
}

bool IsSameFile(const FileStamp& one, const FileStamp& other) {
  return one.Device == other.Device && one.Identity == other.Identity;
}

// The original as looked up, refused as a replacement refuses it: every name of it but the
// backup's would keep the old text, and a folder in the backup's place could not take it.
LookedUp Checked(Host& host, LookedUp original, bool keep_backup) {
  if (original.Refusal.Reason != Refusal::kNone) Refuse(original.Refusal, original.Reason);
  if (original.Reason != Fault::kNone)
    FailWithFault(FileOperation::kLookUp, original.Reason, Address::kNone);
  std::string backup = During(FileOperation::kLookUp, [&] {
    return keep_backup ? BackupNameOf(original.Path) : std::string();
  });
  std::optional<LookedUp> backup_file;
  if (!backup.empty()) {
    backup_file = During(FileOperation::kLookUp, [&] { return host.TryLookUp(backup); });
    Refusal refusal = backup_file->Refusal.Reason;
    if (refusal == Refusal::kFolder || refusal == Refusal::kNameTooLong)
      Refuse(backup_file->Refusal);
  }
  if (original.Stamp.Names > 1) {
    bool other_is_backup = original.Stamp.Names == 2 && backup_file &&
                           backup_file->Reason == Fault::kNone &&
                           IsSameFile(backup_file->Stamp, original.Stamp);
    if (!other_is_backup) {
      Refuse(During(FileOperation::kLookUp, [&] {
        return Refused{.Reason = Refusal::kManyNames, .Names = original.Stamp.Names};
      }));
    }
  }
  return original;
}

struct Hold {
  std::unique_ptr<File> Held;        // none for a missing file that is to be made
  std::optional<LookedUp> Original;  // as it was looked up once held
};

Hold HoldFile(Host& host, std::string_view name, const ReplaceOptions& options) {
  LookedUp first = During(FileOperation::kLookUp, [&] { return host.TryLookUp(name); });
  if (first.Reason == Fault::kNoSuchFile && options.CreateMissing) return {};
  LookedUp original = Checked(host, std::move(first), options.KeepBackup);
  Opened held = During(FileOperation::kLookUp, [&] { return host.TryHold(original.Path); });
  if (held.Reason == Fault::kLockedOrShared) {
    Refuse(During(FileOperation::kLookUp, [] { return Refused{.Reason = Refusal::kInUse}; }),
           Fault::kLockedOrShared);
  }
  if (held.Reason != Fault::kNone)
    FailWithFault(FileOperation::kLookUp, held.Reason, Address::kNone);
  // The lock is on the file: the name must still lead to the one held.
  FileStamp held_stamp = held.OpenFile->Stamp(Address::kNone);
  LookedUp now = Checked(host, During(FileOperation::kLookUp, [&] { return host.TryLookUp(name); }),
                         options.KeepBackup);
  if (!IsSameFile(now.Stamp, held_stamp) || !IsSameFile(held_stamp, original.Stamp)) {
    FailWithFault(FileOperation::kLookUp, Fault::kChangedWhileRead, Address::kNone);
  }
  return {std::move(held.OpenFile), std::move(now)};
}

// From its making to its end, a signal that would end the process only marks that it came: the
// replacement unwinds and cleans up, and the process then ends as the signal would.
class InterruptionsHeld {
 public:
  explicit InterruptionsHeld(Host& host) : host_(host) { host_.HoldInterruptions(); }
  ~InterruptionsHeld() { host_.ReleaseInterruptions(); }
  InterruptionsHeld(const InterruptionsHeld&) = delete;
  InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;

 private:
  Host& host_;
};

void StopIfInterrupted(Host& host, FileOperation operation) {
  if (host.Interrupted()) FailWithFault(operation, Fault::kOther, Address::kNone);
}

// The new file as `write` sees it: a write after an interruption fails, so that the writing
// stops at once.
class InterruptibleFile final : public File {
 public:
  InterruptibleFile(Host& host, File& file) : host_(host), file_(file) {}
  ReadResult TryRead(std::span<char> buffer) override { return file_.TryRead(buffer); }
  WriteResult TryWrite(std::string_view bytes) override {
    if (host_.Interrupted()) return {0, Fault::kOther};
    return file_.TryWrite(bytes);
  }
  Fault TryCutToZero() override { return file_.TryCutToZero(); }
  Fault TryClose() override { return Fault::kNone; }  // the new file is closed by its maker
  StampResult TryStamp() override { return file_.TryStamp(); }
  Fault TryFlush() override { return file_.TryFlush(); }

 private:
  Host& host_;
  File& file_;
};

// Writes the new file beside `beside`, flushed and closed, and puts it in place with
// `put(name of the new file)`. On any failure or interruption the new file goes.
template <typename Put>
void WriteBeside(Host& host, const std::string& beside, const FileStamp& like,
                 const std::function<void(File&)>& write, Put&& put) {
  Temporary temporary = During(FileOperation::kCreateTemporary,
                               [&] { return host.TryCreateTemporaryBeside(beside, like); });
  if (temporary.Refusal.Reason != Refusal::kNone) Refuse(temporary.Refusal, temporary.Reason);
  if (temporary.Reason != Fault::kNone) {
    FailWithFault(FileOperation::kCreateTemporary, temporary.Reason, Address::kNone);
  }
  try {
    During(FileOperation::kWrite, [&] {
      InterruptibleFile file(host, *temporary.OpenFile);
      write(file);
    });
    StopIfInterrupted(host, FileOperation::kWrite);
    temporary.OpenFile->Flush(Address::kNone);
    temporary.OpenFile->Close(Address::kNone);
    StopIfInterrupted(host, FileOperation::kReplace);
    put(temporary.Name);
  } catch (...) {
    // Closed without a word, so that it can go. Should it not go, the first failure is still
    // the one to report.
    temporary.OpenFile.reset();
    host.TryRemove(temporary.Name);
    throw;
  }
}

}  // namespace

std::unique_ptr<File> HoldForReplacing(Host& host, std::string_view name,
                                       const ReplaceOptions& options, std::string* backup) {
  Hold hold = HoldFile(host, name, options);
  if (backup != nullptr && hold.Original) {
    *backup = During(FileOperation::kLookUp, [&] {
      return BackupNameOf(hold.Original->ThroughLink ? hold.Original->Path : std::string(name));
    });
  }
  return std::move(hold.Held);
}

void ReplaceFileContents(Host& host, std::string_view name, const ReplaceOptions& options,
                         const std::function<void(File&)>& write) {
  InterruptionsHeld interruptions(host);
  Hold hold;
  if (!options.Held) hold = HoldFile(host, name, options);
  LookedUp original = hold.Original
                          ? std::move(*hold.Original)
                          : During(FileOperation::kLookUp, [&] { return host.TryLookUp(name); });
  if (original.Reason == Fault::kNoSuchFile && options.CreateMissing) {
    std::string path = During(FileOperation::kCreateTemporary, [&] { return std::string(name); });
    return WriteBeside(host, path, kNoFileStamp, write, [&](const std::string& temporary) {
      Fault fault =
          During(FileOperation::kReplace, [&] { return host.TryPlaceNew(temporary, path); });
      if (fault != Fault::kNone) FailWithFault(FileOperation::kReplace, fault, Address::kNone);
    });
  }
  if (!hold.Original) original = Checked(host, std::move(original), options.KeepBackup);
  FileStamp read_as = options.ReadAs.value_or(original.Stamp);
  ExpectUnchanged(original.Stamp, read_as);
  std::string backup = During(FileOperation::kReplace, [&] {
    return options.KeepBackup ? BackupNameOf(original.Path) : std::string();
  });
  WriteBeside(host, original.Path, original.Stamp, write, [&](const std::string& temporary) {
    // Just before the replacement, so that a change made while the new file was written shows.
    ExpectUnchanged(LookUp(host, original.Path).Stamp, read_as);
    Fault fault = During(FileOperation::kReplace, [&] {
      return host.TryReplace(temporary, original.Path, backup, read_as);
    });
    if (fault != Fault::kNone) FailWithFault(FileOperation::kReplace, fault, Address::kNone);
  });
}

std::string BackupNameOf(std::string_view name) {
  std::size_t base = name.find_last_of("/\\");
  base = base == std::string_view::npos ? 0 : base + 1;
  std::size_t dot = name.find_last_of('.');
  // A name that starts with its only dot, such as ".news", has no extension.
  bool has_extension = dot != std::string_view::npos && dot > base;
  std::string_view stem = name;
  if (has_extension && !IsBak(name.substr(dot + 1))) stem = name.substr(0, dot);
  return std::string(stem) + ".BAK";
}

}  // namespace tiding::platform
