// A host that hands every service to another host. A host that changes one service, such as the
// files it opens, derives from this and overrides only that one.
#pragma once

#include "platform/host.h"

namespace tiding::platform {

// Overriding one service changes only calls made through this object: when the target calls its
// own methods, it reaches its own versions, not those of the derived class.
class HostWrapper : public Host {
 public:
  // The target is borrowed, so it must outlive the wrapper and whatever was derived from it.
  explicit HostWrapper(Host& target) : target_(target) {}

  Opened TryOpenForReading(std::string_view name) override {
    return target_.TryOpenForReading(name);
  }
  Opened TryOpenForWriting(std::string_view name) override {
    return target_.TryOpenForWriting(name);
  }
  Opened TryOpenStandardInput() override { return target_.TryOpenStandardInput(); }
  std::vector<std::string> Arguments() override { return target_.Arguments(); }
  bool StandardInputIsConsole() override { return target_.StandardInputIsConsole(); }
  bool StandardOutputIsConsole() override { return target_.StandardOutputIsConsole(); }
  void WriteStandardOutput(std::string_view bytes) override { target_.WriteStandardOutput(bytes); }
  void WriteStandardError(std::string_view bytes) override { target_.WriteStandardError(bytes); }
  bool StandardOutputShowsColour() override { return target_.StandardOutputShowsColour(); }
  // The sink is the target's own, so text written to it does not pass through a
  // WriteStandardOutput that a derived class overrides.
  TextSink& StandardOutputText() override { return target_.StandardOutputText(); }
  TextSink& StandardErrorText() override { return target_.StandardErrorText(); }
  void WriteTextInUtf8() override { target_.WriteTextInUtf8(); }
  void WriteStandardOutputAsIs() override { target_.WriteStandardOutputAsIs(); }
  std::optional<std::string> EnvironmentVariable(std::string_view name) override {
    return target_.EnvironmentVariable(name);
  }
  Terminal& Screen() override { return target_.Screen(); }
  void WaitBeforeClosing() override { target_.WaitBeforeClosing(); }
  void Pause(std::chrono::milliseconds length) override { target_.Pause(length); }
  // The caller owns the pager's sink, though the target started it.
  std::unique_ptr<TextSink> StartPager(std::string_view command, bool keep_colours) override {
    return target_.StartPager(command, keep_colours);
  }
  void IgnoreBreakKeys() override { target_.IgnoreBreakKeys(); }
  void RestoreBreakKeys() override { target_.RestoreBreakKeys(); }

  // A class that keeps files of its own has to override this together with the opening, creating,
  // placing and removing of files, as MemoryFileHost does; otherwise a name found in one store
  // would be opened or removed in the other.
  LookedUp TryLookUp(std::string_view name) override { return target_.TryLookUp(name); }
  Temporary TryCreateTemporaryBeside(std::string_view beside, const FileStamp& like) override {
    return target_.TryCreateTemporaryBeside(beside, like);
  }
  Fault TryReplace(std::string_view replacement, std::string_view original,
                   std::string_view backup) override {
    return target_.TryReplace(replacement, original, backup);
  }
  Fault TryPlaceNew(std::string_view replacement, std::string_view name) override {
    return target_.TryPlaceNew(replacement, name);
  }
  Fault TryRemove(const std::string& name) override { return target_.TryRemove(name); }

 protected:
  // Lets an override do its part and pass the call on to the target; calling its own method of
  // that name would recurse.
  Host& Target() { return target_; }

 private:
  // A reference, so the target is fixed for the wrapper's life.
  Host& target_;
};

}  // namespace tiding::platform
