/*
 * Apart from cuts to zero, file operations are counted by file name and kind, and one whose count
 * has a planned fault returns it without reaching the target host; only a close still goes
 * through. Files the target opens or creates are wrapped, so that later operations on them come
 * back to the same counters. A short write reports no fault of its own and merely passes fewer
 * bytes on. Counts are never reset, so a fault must be planned before its turn comes.
 */
#include "support/fault_injecting_host.h"

namespace tiding::testing {
namespace {

// Owns the target's file but only refers to the host, which must outlive it.
class FaultInjectingFile final : public platform::File {
 public:
  FaultInjectingFile(std::unique_ptr<platform::File> target, std::string name,
                     FaultInjectingHost& host)
      : target_(std::move(target)), name_(std::move(name)), host_(host) {}

  platform::ReadResult TryRead(std::span<char> buffer) override {
    Fault fault = host_.Next(name_, FileOperation::kRead);
    if (fault != Fault::kNone) return {0, fault};
    return target_->TryRead(buffer);
  }

  platform::WriteResult TryWrite(std::string_view bytes) override {
    Fault fault = host_.Next(name_, FileOperation::kWrite);
    if (fault != Fault::kNone) return {0, fault};
    // Next has already counted this write, so Count gives its own number. After ShortWrite(name,
    // 2, 10), a second write of 512 bytes has a budget of 10 and the target gets the first 10
    // bytes.
    std::size_t budget =
        host_.WriteBudget(name_, host_.Count(name_, FileOperation::kWrite), bytes.size());
    return target_->TryWrite(bytes.substr(0, budget));
  }

  // Not counted: a planned cut fault meets every cut of this name.
  Fault TryCutToZero() override {
    Fault fault = host_.CutFault(name_);
    return fault != Fault::kNone ? fault : target_->TryCutToZero();
  }

  Fault TryClose() override {
    Fault fault = host_.Next(name_, FileOperation::kClose);
    // The target is closed even when a fault is planned, so its file does not stay open; the
    // planned fault then hides the target's own result.
    Fault closed = target_->TryClose();
    return fault != Fault::kNone ? fault : closed;
  }

  platform::StampResult TryStamp() override {
    // Shares its count with TryLookUp: a look-up by name followed by a stamp of the same file are
    // numbers 1 and 2.
    Fault fault = host_.Next(name_, FileOperation::kLookUp);
    if (fault != Fault::kNone) return {{}, fault};
    return target_->TryStamp();
  }

  Fault TryFlush() override {
    Fault fault = host_.Next(name_, FileOperation::kFlush);
    if (fault != Fault::kNone) return fault;
    return target_->TryFlush();
  }

 private:
  std::unique_ptr<platform::File> target_;
  std::string name_;
  FaultInjectingHost& host_;
};

}  // namespace

Fault FaultInjectingHost::Next(const std::string& name, FileOperation operation) {
  // A new key starts at 0, so the first operation is number 1. Failed operations count too: a
  // retry after a fault on number 1 is number 2.
  int nth = ++counts_[{name, operation}];
  auto fault = faults_.find({name, operation, nth});
  return fault == faults_.end() ? Fault::kNone : fault->second;
}

int FaultInjectingHost::Count(const std::string& name, FileOperation operation) const {
  auto count = counts_.find({name, operation});
  return count == counts_.end() ? 0 : count->second;
}

std::size_t FaultInjectingHost::WriteBudget(const std::string& name, int nth,
                                            std::size_t wanted) const {
  auto budget = short_writes_.find({name, nth});
  return budget == short_writes_.end() ? wanted : std::min(wanted, budget->second);
}

platform::Opened FaultInjectingHost::Open(std::string_view name, FileOperation operation) {
  std::string file_name(name);
  Fault fault = Next(file_name, operation);
  // The target is not asked, so a failed open for writing creates no file there.
  if (fault != Fault::kNone) return {nullptr, fault};
  platform::Opened opened = operation == FileOperation::kOpenForReading
                                ? Target().TryOpenForReading(name)
                                : Target().TryOpenForWriting(name);
  if (opened.OpenFile) {
    opened.OpenFile =
        std::make_unique<FaultInjectingFile>(std::move(opened.OpenFile), file_name, *this);
  }
  return opened;
}

platform::Opened FaultInjectingHost::TryOpenForReading(std::string_view name) {
  return Open(name, FileOperation::kOpenForReading);
}

platform::Opened FaultInjectingHost::TryOpenForWriting(std::string_view name) {
  return Open(name, FileOperation::kOpenForWriting);
}

platform::LookedUp FaultInjectingHost::TryLookUp(std::string_view name) {
  Fault fault = Next(std::string(name), FileOperation::kLookUp);
  if (fault != Fault::kNone) return {{}, {}, fault};
  return Target().TryLookUp(name);
}

platform::Temporary FaultInjectingHost::TryCreateTemporaryBeside(std::string_view beside,
                                                                 const platform::FileStamp& like) {
  // The target chooses the real name, which a test cannot know beforehand, so the counts use a
  // name derived from the neighbouring file.
  std::string known_as = TemporaryOf(std::string(beside));
  Fault fault = Next(known_as, FileOperation::kCreateTemporary);
  if (fault != Fault::kNone) return {nullptr, {}, fault};
  platform::Temporary created = Target().TryCreateTemporaryBeside(beside, like);
  if (created.OpenFile) {
    created.OpenFile =
        std::make_unique<FaultInjectingFile>(std::move(created.OpenFile), known_as, *this);
    // TryRemove is given the real name and needs this entry to find the one the faults are planned
    // under.
    temporaries_.insert_or_assign(created.Name, known_as);
  }
  return created;
}

Fault FaultInjectingHost::TryReplace(std::string_view replacement, std::string_view original,
                                     std::string_view backup, const platform::FileStamp& expected) {
  Fault fault = Next(std::string(original), FileOperation::kReplace);
  if (fault != Fault::kNone) return fault;
  return Target().TryReplace(replacement, original, backup, expected);
}

Fault FaultInjectingHost::TryPlaceNew(std::string_view replacement, std::string_view name) {
  Fault fault = Next(std::string(name), FileOperation::kReplace);
  if (fault != Fault::kNone) return fault;
  return Target().TryPlaceNew(replacement, name);
}

Fault FaultInjectingHost::TryRemove(const std::string& name) {
  auto temporary = temporaries_.find(name);
  Fault fault =
      Next(temporary == temporaries_.end() ? name : temporary->second, FileOperation::kRemove);
  if (fault != Fault::kNone) return fault;
  return Target().TryRemove(name);
}

}  // namespace tiding::testing
