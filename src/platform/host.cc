#include "platform/host.h"

#include <new>

namespace tiding::platform {
namespace {

std::unique_ptr<File> OpenOrFail(Opened (Host::*try_open)(std::string_view), Host& host,
                                 FileOperation operation, std::string_view name, Address where) {
  Opened opened;
  try {
    opened = (host.*try_open)(name);
  } catch (const std::bad_alloc&) {
    opened = {nullptr, Fault::kNoMemory};
  }
  if (opened.Reason != Fault::kNone) Fail(HostFault(operation, opened.Reason), where);
  return std::move(opened.OpenFile);
}

}  // namespace

std::unique_ptr<File> Host::OpenForReading(std::string_view name, Address where) {
  return OpenOrFail(&Host::TryOpenForReading, *this, FileOperation::kOpenForReading, name, where);
}

std::unique_ptr<File> Host::OpenForWriting(std::string_view name, Address where) {
  return OpenOrFail(&Host::TryOpenForWriting, *this, FileOperation::kOpenForWriting, name, where);
}

}  // namespace tiding::platform
