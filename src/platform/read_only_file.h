// A file opened for reading, seen through a program's own reading of it: the companions watch
// what passes (the checker's byte warnings) or read ahead (tiding-show's look at the first
// bytes). It refuses every write, and hands the rest to the file itself.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/file.h"

namespace tiding::platform {

class ReadOnlyFile : public File {
 public:
  explicit ReadOnlyFile(std::unique_ptr<File> file) : file_(std::move(file)) {}

  ReadResult TryRead(std::span<char> buffer) override { return file_->TryRead(buffer); }
  WriteResult TryWrite(std::string_view /*bytes*/) override { return {0, Fault::kAccessRefused}; }
  Fault TryCutToZero() override { return Fault::kAccessRefused; }
  Fault TryClose() override { return file_->TryClose(); }
  StampResult TryStamp() override { return file_->TryStamp(); }
  Fault TryFlush() override { return Fault::kNone; }

 protected:
  File& Underlying() { return *file_; }

 private:
  std::unique_ptr<File> file_;
};

}  // namespace tiding::platform
