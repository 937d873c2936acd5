// A host that hands everything to another host but makes chosen file operations fail, the way a
// failing disk or a lock held by another program would.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/host_wrapper.h"

namespace tiding::testing {

class FaultInjectingHost : public platform::HostWrapper {
 public:
  explicit FaultInjectingHost(platform::Host& target) : HostWrapper(target) {}

  // The nth time (counted from 1) that the operation is done on the named file, it fails with the
  // fault. Opening for writing counts the open of an existing file and the creation alike.
  void FailOn(const std::string& name, FileOperation operation, int nth, Fault fault) {
    faults_[{name, operation, nth}] = fault;
  }
  // Cutting the named file to length 0 fails with the fault.
  void FailCutOn(const std::string& name, Fault fault) { cut_faults_[name] = fault; }
  // The nth write to the named file takes only the first `bytes` bytes, with no fault reported.
  void ShortWrite(const std::string& name, int nth, std::size_t bytes) {
    short_writes_[{name, nth}] = bytes;
  }

  // The name by which FailOn knows the temporary file made beside a file: its creation, its
  // writes, its flush, its close and its removal.
  static std::string TemporaryOf(const std::string& name) { return "temporary of " + name; }

  platform::Opened TryOpenForReading(std::string_view name) override;
  platform::Opened TryOpenForWriting(std::string_view name) override;
  platform::LookedUp TryLookUp(std::string_view name) override;
  platform::Temporary TryCreateTemporaryBeside(std::string_view beside,
                                               const platform::FileStamp& like) override;
  // Counted on the original's name.
  platform::Fault TryReplace(std::string_view replacement, std::string_view original,
                             std::string_view backup, const platform::FileStamp& expected) override;
  // Counted on the name, as a replacement.
  platform::Fault TryPlaceNew(std::string_view replacement, std::string_view name) override;
  platform::Fault TryRemove(const std::string& name) override;

  // The fault for this operation on this file now, counting it; kNone for none.
  Fault Next(const std::string& name, FileOperation operation);
  Fault CutFault(const std::string& name) const {
    auto fault = cut_faults_.find(name);
    return fault == cut_faults_.end() ? Fault::kNone : fault->second;
  }
  // How many bytes this write may take, counting it with Next.
  std::size_t WriteBudget(const std::string& name, int nth, std::size_t wanted) const;
  int Count(const std::string& name, FileOperation operation) const;

 private:
  platform::Opened Open(std::string_view name, FileOperation operation);

  std::map<std::tuple<std::string, FileOperation, int>, Fault> faults_;
  std::map<std::pair<std::string, int>, std::size_t> short_writes_;
  std::map<std::string, Fault> cut_faults_;
  std::map<std::pair<std::string, FileOperation>, int> counts_;
  // The temporary files made, by their names, with the names FailOn knows them by.
  std::map<std::string, std::string, std::less<>> temporaries_;
};

}  // namespace tiding::testing
