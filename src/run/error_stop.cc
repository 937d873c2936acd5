#include "run/error_stop.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

namespace tiding {
namespace {

constexpr std::string_view ModuleName = "TIDING  ";

// Keys typed before the prompt do not answer it: they are discarded after this pause.
constexpr std::chrono::milliseconds kPauseBeforeKey{250};

void AwaitKey(platform::Host& host) {
  host.WriteStandardOutput("\r\nHit any key to return to system");
  std::this_thread::sleep_for(kPauseBeforeKey);
  platform::Terminal& terminal = host.terminal();
  terminal.DiscardTypedKeys();
  terminal.ReadKeyWithoutEcho();
  terminal.DiscardTypedKeys();
  host.WriteStandardOutput("\r\n");
}

}  // namespace

std::string_view ErrorText(ErrorCode code) {
  for (const auto& [number, text] : ErrorTexts) {
    if (number == code) return text;
  }
  return "Unprintable error";
}

std::string FailureReport(ErrorCode code, ErrorLocation where) {
  std::array<char, 10> address{};
  std::snprintf(address.data(), address.size(), "%04X:%04X", where.code_unit, where.place);
  std::string report = "\r\n";
  report.append(ErrorText(code));
  report.append(" in module ");
  report.append(ModuleName);
  report.append(" at address ");
  report.append(address.data());
  report.append("\r\n");
  return report;
}

int ErrorStop(const Failure& failure, platform::Host& host,
              std::initializer_list<std::function<void()>> close_open_files) {
  host.WriteStandardOutput(FailureReport(failure.code(), failure.where()));
  for (const auto& close : close_open_files) {
    try {
      close();
    } catch (const Failure& later) {
      host.WriteStandardOutput(FailureReport(later.code(), failure.where()));
    }
  }
  if (host.StandardInputIsConsole() && host.StandardOutputIsConsole()) AwaitKey(host);
  host.RestoreBreakKeys();
  return kExitErrorStop;
}

}  // namespace tiding
