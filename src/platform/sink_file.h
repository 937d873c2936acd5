// A bulletin that is made to be checked or shown rather than kept: each write is handed whole to
// the program, and nothing of it is on a disk. It cannot be read.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <utility>

#include "platform/file.h"

namespace tiding::platform {

class SinkFile final : public File {
 public:
  // `take` is given each write; none for a bulletin that is let go.
  explicit SinkFile(std::function<void(std::string_view)> take = {}) : take_(std::move(take)) {}

  ReadResult TryRead(std::span<char> /*buffer*/) override { return {0, Fault::kAccessRefused}; }
  WriteResult TryWrite(std::string_view bytes) override {
    if (take_) take_(bytes);
    return {bytes.size(), Fault::kNone};
  }
  Fault TryCutToZero() override { return Fault::kNone; }
  Fault TryClose() override { return Fault::kNone; }
  StampResult TryStamp() override { return {{}, Fault::kNone}; }
  Fault TryFlush() override { return Fault::kNone; }

 private:
  std::function<void(std::string_view)> take_;
};

}  // namespace tiding::platform
