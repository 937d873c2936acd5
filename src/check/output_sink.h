// The checker's standard output. Every byte it prints passes here, gathered into writes of a few
// kilobytes: findings come a line at a time, and a write a line would be a system call a line.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"

namespace tiding::check {

class OutputSink {
 public:
  explicit OutputSink(platform::Host& host) : host_(host) {}
  OutputSink(const OutputSink&) = delete;
  OutputSink& operator=(const OutputSink&) = delete;

  void Write(std::string_view bytes);
  // Writes out what is gathered.
  void Flush();

 private:
  static constexpr std::size_t kGathered = 1 << 14;

  platform::Host& host_;
  std::string gathered_;
};

}  // namespace tiding::check
