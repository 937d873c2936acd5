#include "platform/host.h"

#include <new>

namespace tiding::platform {
namespace {

std::unique_ptr<File> OpenOrFail(Opened (Host::*try_open)(std::string_view), Host& host,
                                 FileOperation operation, std::string_view name,
                                 const CallSite& call) {
  Opened opened;
  try {
    opened = (host.*try_open)(name);
  } catch (const std::bad_alloc&) {
    opened = {nullptr, Fault::kNoMemory};
  }
  if (opened.Reason != Fault::kNone) Fail(ErrorCodeFor(operation, opened.Reason), call);
  return std::move(opened.OpenFile);
}

// The pager of a host that runs a command only with the whole text: the text is gathered and
// handed over at the end. A command that cannot be run leaves it to standard output.
class GatheringPager final : public TextSink {
 public:
  GatheringPager(Host& host, std::string_view command) : host_(host), command_(command) {}
  void Write(std::string_view text) override { text_ += text; }
  void Finish() override {
    if (!host_.RunWithInput(command_, text_)) host_.StandardOutputText().Write(text_);
  }

 private:
  Host& host_;
  std::string command_;
  std::string text_;
};

}  // namespace

std::unique_ptr<TextSink> Host::StartPager(std::string_view command) {
  return std::make_unique<GatheringPager>(*this, command);
}

std::unique_ptr<File> Host::OpenForReading(std::string_view name, CallSite call) {
  return OpenOrFail(&Host::TryOpenForReading, *this, FileOperation::kOpenForReading, name, call);
}

std::unique_ptr<File> Host::OpenForWriting(std::string_view name, CallSite call) {
  return OpenOrFail(&Host::TryOpenForWriting, *this, FileOperation::kOpenForWriting, name, call);
}

}  // namespace tiding::platform
