// "-" as a companion's FILE: standard input, as the system's tools take it. A file of that name
// is still ./- to them.
#pragma once

#include <string_view>

#include "platform/host_wrapper.h"

namespace tiding {

inline constexpr std::string_view kStandardInputName = "-";

// A host whose file "-" is standard input; every other service is the host's.
class DashIsStandardInput final : public platform::HostWrapper {
 public:
  explicit DashIsStandardInput(platform::Host& host) : HostWrapper(host) {}

  platform::Opened TryOpenForReading(std::string_view name) override {
    if (name == kStandardInputName) return Target().TryOpenStandardInput();
    return Target().TryOpenForReading(name);
  }
  platform::LookedUp TryLookUp(std::string_view name) override {
    if (name == kStandardInputName) return {{}, {}, platform::Fault::kNoSuchFile};
    return Target().TryLookUp(name);
  }
};

}  // namespace tiding
