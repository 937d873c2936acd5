// The reader alone and each writer alone over data held in memory, in bytes per second of news,
// so that a change to a hot path can be judged without the disk and the system calls.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bulletin/bulletin_writer.h"
#include "news/news_reader.h"
#include "run/run_driver.h"
#include "support/memory_host.h"

namespace tiding {
namespace {

// About a megabyte of ordinary news: items of a few lines of 40 to 75 bytes.
std::string OrdinaryNews() {
  std::string news;
  for (int item = 0; news.size() < 1'000'000; ++item) {
    news += "1" + std::to_string(item % 10) + "-0" + std::to_string(item % 9 + 1) + "-2027\r\n";
    news += "Headline number " + std::to_string(item) + " about the board\r\n";
    for (int line = 0; line < 2 + item % 9; ++line) {
      news += std::string(40 + (item * 7 + line * 13) % 36, static_cast<char>('a' + line % 26)) +
              "\r\n";
    }
    news += "/***/\r\n";
  }
  return news;
}

// A file that takes every byte and keeps none of them.
class SinkFile final : public platform::File {
 public:
  platform::ReadResult TryRead(std::span<char> /*buffer*/) override { return {0, Fault::kNone}; }
  platform::WriteResult TryWrite(std::string_view bytes) override {
    benchmark::DoNotOptimize(bytes.data());
    return {bytes.size(), Fault::kNone};
  }
  Fault TryCutToZero() override { return Fault::kNone; }
  Fault TryClose() override { return Fault::kNone; }
  platform::StampResult TryStamp() override { return {{}, Fault::kNone}; }
  Fault TryFlush() override { return Fault::kNone; }
};

class SinkHost final : public testing::MemoryHost {
 public:
  platform::Opened TryOpenForWriting(std::string_view /*name*/) override {
    return {std::make_unique<SinkFile>(), Fault::kNone};
  }
};

std::vector<NewsItem> ReadAll(testing::MemoryHost& host) {
  NewsReader reader(host);
  reader.Open();
  std::vector<NewsItem> items;
  while (!reader.AtEnd()) reader.ReadItem(items.emplace_back());
  return items;
}

void Reader(benchmark::State& state) {
  testing::MemoryHost host;
  host.Files["TIDING.TXT"] = OrdinaryNews();
  for (auto iteration : state) {
    benchmark::DoNotOptimize(iteration);
    NewsReader reader(host);
    reader.Open();
    NewsItem item;
    while (!reader.AtEnd()) {
      reader.ReadItem(item);
      benchmark::DoNotOptimize(item.BodyLineCount());
      item.Clear();
    }
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * host.Files["TIDING.TXT"].size()));
}
BENCHMARK(Reader);

void Writer(benchmark::State& state, const BulletinStyle& style) {
  SinkHost host;
  host.Files["TIDING.TXT"] = OrdinaryNews();
  std::vector<NewsItem> items = ReadAll(host);
  for (auto iteration : state) {
    benchmark::DoNotOptimize(iteration);
    BulletinWriter bulletin(host, style);
    bulletin.Create();
    bulletin.WriteHeader();
    for (const NewsItem& item : items) bulletin.WriteItem(item);
    bulletin.WriteTrailer();
    bulletin.Close();
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * host.Files["TIDING.TXT"].size()));
}
BENCHMARK_CAPTURE(Writer, Wildcat, kWildcatStyle)->Name("WildcatWriter");
BENCHMARK_CAPTURE(Writer, Ansi, kAnsiStyle)->Name("AnsiWriter");

// The whole run of tiding, the reader and a writer together, with the bulletin's writes taken
// and dropped: what a run costs beside its system calls.
void WholeRun(benchmark::State& state, std::vector<std::string> arguments) {
  SinkHost host;
  host.Files["TIDING.TXT"] = OrdinaryNews();
  host.CommandLine = std::move(arguments);
  for (auto iteration : state) {
    benchmark::DoNotOptimize(iteration);
    host.StandardOutput.clear();
    if (RunTiding(host) != 0) state.SkipWithError("the run failed");
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * host.Files["TIDING.TXT"].size()));
}
BENCHMARK_CAPTURE(WholeRun, Wildcat, std::vector<std::string>{})->Name("WildcatRun");
BENCHMARK_CAPTURE(WholeRun, Ansi, std::vector<std::string>{"ANSI"})->Name("AnsiRun");

}  // namespace
}  // namespace tiding

BENCHMARK_MAIN();
