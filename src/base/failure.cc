#include "base/failure.h"

namespace tiding {

std::uint16_t CodeUnitOf(std::string_view file_path) {
  // The name alone, so that the number does not depend on where the sources were built.
  std::size_t slash = file_path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? file_path : file_path.substr(slash + 1);
  std::uint32_t hash = 2166136261U;  // FNV-1a
  for (char byte : name) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619U;
  }
  return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFU));
}

ErrorLocation ErrorLocation::Of(const CallSite& call) {
  return {CodeUnitOf(call.File), static_cast<std::uint16_t>(call.Line)};
}

void Fail(ErrorCode code, CallSite call) { throw Failure(code, ErrorLocation::Of(call)); }

void Fail(ErrorCode code, HostFault host_cause, CallSite call) {
  throw Failure(code, ErrorLocation::Of(call), host_cause);
}

}  // namespace tiding
