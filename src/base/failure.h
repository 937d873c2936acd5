// The one way an operation of this program fails: it throws a Failure, which carries the failure
// number and the place of the failing call. Callers never check for errors; only a program's
// entry catches a Failure and ends the run.
#pragma once

#include <cstdint>
#include <new>
#include <string_view>

#include "base/host_fault.h"

namespace tiding {

// The failure numbers that the program can report. The number selects the report's text; it is
// never shown itself.
enum class ErrorCode : std::uint8_t {
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kOutOfStringSpace = 14,
  kDeviceFault = 25,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEndOfFile = 62,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// Where a call stands in the sources. As a defaulted parameter it is filled in at the caller, the
// way std::source_location is; these builtins do the same in every compiler and tool used here.
struct CallSite {
  constexpr CallSite(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE())
      : File(file), Line(line) {}
  const char* File;
  unsigned Line;
};

// Where the failing call stands: a number for the source file and the line of the call. Both are
// the same in every build and every build directory.
struct ErrorLocation {
  std::uint16_t CodeUnit;
  std::uint16_t Place;

  static ErrorLocation Of(const CallSite& call);
  friend bool operator==(const ErrorLocation&, const ErrorLocation&) = default;
};

// The number of a source file, from its name without the directories.
std::uint16_t CodeUnitOf(std::string_view file_path);

class Failure {
 public:
  Failure(ErrorCode code, ErrorLocation where, HostFault host_cause = {})
      : code_(code), where_(where), host_cause_(host_cause) {}
  ErrorCode Code() const { return code_; }
  ErrorLocation Where() const { return where_; }
  // The fault of the host that caused the failure; its reason is kNone when the host did not.
  HostFault HostCause() const { return host_cause_; }

 private:
  ErrorCode code_;
  ErrorLocation where_;
  HostFault host_cause_;
};

[[noreturn]] void Fail(ErrorCode code, CallSite call = {});
// A failure that a fault of the host caused, which it carries.
[[noreturn]] void Fail(ErrorCode code, HostFault host_cause, CallSite call = {});

// Runs an operation that makes texts; memory that cannot be had for a text is failure 14.
template <typename Operation>
decltype(auto) MakingTexts(Operation&& operation, CallSite call = {}) {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    Fail(ErrorCode::kOutOfStringSpace, call);
  }
}

}  // namespace tiding
