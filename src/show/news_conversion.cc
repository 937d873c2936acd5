#include "show/news_conversion.h"

#include <algorithm>

#include "platform/host_wrapper.h"
#include "platform/read_only_file.h"
#include "platform/sink_file.h"
#include "run/conversion.h"
#include "show/news_places.h"

namespace tiding::show {
namespace {

// The bulletin as the writer writes it: each block goes to the parser, and nothing is kept.
// The news file, read as it is; the places hear of each NUL byte in it, which the reader drops.
class NulNotingFile final : public platform::ReadOnlyFile {
 public:
  NulNotingFile(std::unique_ptr<platform::File> file, NewsPlaces& places)
      : ReadOnlyFile(std::move(file)), places_(places) {}

  platform::ReadResult TryRead(std::span<char> buffer) override {
    platform::ReadResult result = Underlying().TryRead(buffer);
    if (std::find(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(result.Bytes),
                  '\0') != buffer.begin() + static_cast<std::ptrdiff_t>(result.Bytes)) {
      places_.NulRead();
    }
    return result;
  }

 private:
  NewsPlaces& places_;
};

// A host whose news file is the one given, open already, and whose bulletin goes to the parser.
class ConversionHost final : public platform::HostWrapper {
 public:
  ConversionHost(platform::Host& host, std::string_view name, std::unique_ptr<platform::File> news,
                 BulletinParser& parser)
      : HostWrapper(host), name_(name), news_(std::move(news)), parser_(parser) {}

  platform::Opened TryOpenForReading(std::string_view name) override {
    if (name != name_ || !news_) return Target().TryOpenForReading(name);
    return {std::move(news_), platform::Fault::kNone};
  }
  platform::Opened TryOpenForWriting(std::string_view /*name*/) override {
    return {std::make_unique<platform::SinkFile>(
                [this](std::string_view bytes) { parser_.Feed(bytes); }),
            platform::Fault::kNone};
  }

 private:
  // A view, so the caller's name must outlive this host.
  std::string_view name_;
  std::unique_ptr<platform::File> news_;
  BulletinParser& parser_;
};

}  // namespace

void ConvertNewsOnto(platform::Host& host, std::string_view name,
                     std::unique_ptr<platform::File> news, const BulletinStyle& style,
                     BulletinScreen& screen, RefusalSink& refusals) {
  NewsPlaces places(style);
  NewsRefusals placed(places, refusals);
  BulletinParser parser(style.Kind, screen, placed);
  ConversionHost conversion(host, name, std::make_unique<NulNotingFile>(std::move(news), places),
                            parser);
  NewsReader reader(conversion);
  BulletinWriter writer(conversion, style);
  reader.Open(name);
  ConvertNews(reader, writer, [&](const NewsItem& item) { places.Item(item, parser.Line()); });
  writer.Close();
  reader.Close();
  parser.Finish();
}

}  // namespace tiding::show
