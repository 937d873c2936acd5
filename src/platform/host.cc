/*
 * Turns the host's open calls, which hand back a fault as a value, into calls that pass the fault
 * to FailWithFault with the operation and the address, and makes the names of files put beside
 * another.
 */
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
    // Memory that runs out during the open takes the same way out as a fault the host returned.
    opened = {nullptr, Fault::kNoMemory};
  }
  if (opened.Reason != Fault::kNone) FailWithFault(operation, opened.Reason, where);
  return std::move(opened.OpenFile);
}

}  // namespace

std::unique_ptr<File> Host::OpenForReading(std::string_view name, Address where) {
  return OpenOrFail(&Host::TryOpenForReading, *this, FileOperation::kOpenForReading, name, where);
}

std::unique_ptr<File> Host::OpenForWriting(std::string_view name, Address where) {
  return OpenOrFail(&Host::TryOpenForWriting, *this, FileOperation::kOpenForWriting, name, where);
}

std::string NameBeside(std::string_view path, std::string_view ending, unsigned long process,
                       int attempt) {
  std::size_t base = path.find_last_of("/\\");
  // For "a/b.txt" the base is 2, so the directory kept is "a/", with its separator.
  base = base == std::string_view::npos ? 0 : base + 1;
  // Room for the longest name most file systems take, 255 bytes, with the ending.
  constexpr std::size_t kLongestKept = 200;
  std::string name(path.substr(0, base));
  name += '.';
  // The directory does not count: a last part of 200 bytes is kept, one of 201 is replaced.
  if (path.size() - base <= kLongestKept) {
    name += path.substr(base);
  } else {
    name += "tiding";
  }
  name += '.' + std::to_string(process) + '-' + std::to_string(attempt) + '.';
  name += ending;
  return name;
}

}  // namespace tiding::platform
