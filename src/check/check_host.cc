/*
 * Wraps a host so that reading the news file also feeds the byte warnings, while whatever is
 * opened for writing becomes a sink file. TryOpenForReading puts the opened file inside a
 * NewsFile, which passes on each block it reads and keeps news_ pointing at itself for as long as
 * it lives. ReadRest reads on through that pointer, so it has to be called before the reader lets
 * go of the file.
 */
#include "check/check_host.h"

#include <array>

#include "platform/read_only_file.h"
#include "platform/sink_file.h"

namespace tiding::check {

// The host's news file, whose bytes pass the byte warnings as they are read.
class CheckHost::NewsFile final : public platform::ReadOnlyFile {
 public:
  NewsFile(CheckHost& host, std::unique_ptr<platform::File> file)
      : ReadOnlyFile(std::move(file)), host_(host) {
    host_.news_ = this;
  }
  // A copy's destructor would clear news_ while the first file was still open.
  NewsFile(const NewsFile&) = delete;
  NewsFile& operator=(const NewsFile&) = delete;
  ~NewsFile() override { host_.news_ = nullptr; }

  platform::ReadResult TryRead(std::span<char> buffer) override {
    platform::ReadResult result = Underlying().TryRead(buffer);
    // A failed read is neither bytes nor the end of the file, so the byte warnings are told
    // nothing.
    if (result.Reason != platform::Fault::kNone) return result;
    if (result.Bytes == 0) {
      host_.bytes_.End();
    } else {
      host_.bytes_.Pass({buffer.data(), result.Bytes});
    }
    return result;
  }

 private:
  CheckHost& host_;
};

platform::Opened CheckHost::TryOpenForReading(std::string_view name) {
  platform::Opened opened = Target().TryOpenForReading(name);
  if (opened.OpenFile) {
    opened.OpenFile = std::make_unique<NewsFile>(*this, std::move(opened.OpenFile));
  }
  return opened;
}

platform::Opened CheckHost::TryOpenForWriting(std::string_view /*name*/) {
  return {std::make_unique<platform::SinkFile>(), platform::Fault::kNone};
}

void CheckHost::ReadRest() {
  if (news_ == nullptr) return;
  std::array<char, 1 << 16> buffer{};
  // The blocks are dropped here: reading them is enough, as TryRead hands each one to the byte
  // warnings.
  while (news_->Read(buffer, Address::kNone) > 0) {
  }
}

}  // namespace tiding::check
