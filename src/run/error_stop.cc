/*
 * Reports a failure, closes the files, lets the user read the report, and gives the exit code. The
 * reports are built in a fixed array inside FailureReport.
 */
#include "run/error_stop.h"

#include <chrono>

namespace tiding {
namespace {

constexpr std::string_view kModuleName = "TIDING  ";

// Keys typed before the prompt do not answer it: they are discarded after this pause.
constexpr std::chrono::milliseconds kPauseBeforeKey{250};

void AwaitKey(platform::Host& host) {
  host.WriteStandardOutput("\r\nHit any key to return to system");
  host.Pause(kPauseBeforeKey);
  platform::Terminal& terminal = host.Screen();
  terminal.DiscardTypedKeys();
  terminal.ReadKeyWithoutEcho();
  // Keys typed behind the answer are dropped too, so that they do not reach the next reader of the
  // console.
  terminal.DiscardTypedKeys();
  host.WriteStandardOutput("\r\n");
}

}  // namespace

FailureReport::FailureReport(ErrorCode code, Address where) {
  Append("\r\n");
  Append(ErrorText(code));
  Append(" in module ");
  Append(kModuleName);
  Append(" at address ");
  Append(AddressText(where).View());
  Append("\r\n");
}

void FailureReport::Append(std::string_view text) {
  for (char byte : text) {
    // Text beyond the 80 bytes is cut off rather than overflowing.
    if (size_ < bytes_.size()) bytes_[size_++] = byte;
  }
}

int ErrorStop(const Failure& failure, platform::Host& host,
              std::initializer_list<std::function<void()>> close_open_files) {
  host.WriteStandardOutput(FailureReport(failure.Code(), failure.Where()).View());
  for (const auto& close : close_open_files) {
    // Each close has its own try, so that one failure does not keep the later files from being
    // closed.
    try {
      close();
    } catch (const Failure& later) {
      host.WriteStandardOutput(FailureReport(later.Code(), failure.Where()).View());
    }
  }
  // With either stream redirected, the prompt would go unseen or no key could answer it.
  if (host.StandardInputIsConsole() && host.StandardOutputIsConsole()) AwaitKey(host);
  // Last, so that break keys stay ignored while files are closed and the key is awaited.
  host.RestoreBreakKeys();
  return kExitErrorStop;
}

}  // namespace tiding
