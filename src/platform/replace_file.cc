#include "platform/replace_file.h"

#include <new>

#include "platform/host_words.h"

namespace tiding::platform {
namespace {

// One step of the replacement: memory that cannot be had is a fault of that step.
template <typename Step>
decltype(auto) During(FileOperation operation, Step&& step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    FailWithFault(operation, Fault::kNoMemory, Address::kNone);
  }
}

LookedUp LookUp(Host& host, std::string_view name) {
  LookedUp looked_up = During(FileOperation::kLookUp, [&] { return host.TryLookUp(name); });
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

// Writes the new file beside `beside`, flushed and closed, and puts it in place with
// `put(name of the new file)`. On any failure the new file goes.
template <typename Put>
void WriteBeside(Host& host, const std::string& beside, const FileStamp& like,
                 const std::function<void(File&)>& write, Put&& put) {
  Temporary temporary = During(FileOperation::kCreateTemporary,
                               [&] { return host.TryCreateTemporaryBeside(beside, like); });
  if (temporary.Reason != Fault::kNone) {
    FailWithFault(FileOperation::kCreateTemporary, temporary.Reason, Address::kNone);
  }
  try {
    During(FileOperation::kWrite, [&] { write(*temporary.OpenFile); });
    temporary.OpenFile->Flush(Address::kNone);
    temporary.OpenFile->Close(Address::kNone);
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

void ReplaceFileContents(Host& host, std::string_view name, const ReplaceOptions& options,
                         const std::function<void(File&)>& write) {
  LookedUp original = During(FileOperation::kLookUp, [&] { return host.TryLookUp(name); });
  if (original.Reason == Fault::kNoSuchFile && options.CreateMissing) {
    std::string path = During(FileOperation::kCreateTemporary, [&] { return std::string(name); });
    return WriteBeside(host, path, kNoFileStamp, write, [&](const std::string& temporary) {
      Fault fault =
          During(FileOperation::kReplace, [&] { return host.TryPlaceNew(temporary, path); });
      if (fault != Fault::kNone) FailWithFault(FileOperation::kReplace, fault, Address::kNone);
    });
  }
  if (original.Reason != Fault::kNone)
    FailWithFault(FileOperation::kLookUp, original.Reason, Address::kNone);
  FileStamp read_as = options.ReadAs.value_or(original.Stamp);
  ExpectUnchanged(original.Stamp, read_as);
  std::string backup = During(FileOperation::kReplace, [&] {
    return options.KeepBackup ? BackupNameOf(original.Path) : std::string();
  });
  WriteBeside(host, original.Path, original.Stamp, write, [&](const std::string& temporary) {
    // Just before the replacement, so that a change made while the new file was written shows.
    ExpectUnchanged(LookUp(host, original.Path).Stamp, read_as);
    Fault fault = During(FileOperation::kReplace,
                         [&] { return host.TryReplace(temporary, original.Path, backup); });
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

std::string ReplaceFailureText(std::string_view name, const Failure& failure) {
  std::string shown = ShownName(name);
  Fault reason = failure.HostCause().Reason;
  if (reason == Fault::kNone && (failure.Code() == ErrorCode::kOutOfMemory ||
                                 failure.Code() == ErrorCode::kOutOfStringSpace)) {
    reason = Fault::kNoMemory;
  }
  std::string text = "cannot replace " + shown;
  if (reason != Fault::kNone) text += ": " + std::string(FaultText(reason));
  if (reason == Fault::kChangedWhileRead) return text + "; " + shown + " is left as it is now";
  return text + "; " + shown + " is unchanged";
}

}  // namespace tiding::platform
