// The real host's replacement of a file, as a program of its own, for the tests that need
// another process: a full disk in a mount namespace, another user, failing allocations, system
// calls made to fail, a file held open under wine.
//
//   replace_contents [--no-backup] NAME NEW
//
// opens NAME for reading and takes its stamp, as a program that reads a file before it mends
// it does, then replaces NAME's contents with the bytes of the file NEW, copied a block at a
// time. Exit 0 on success; 2 with the failure's message on standard output otherwise.
#include <array>
#include <new>
#include <string>
#include <vector>

#include "companions/replace_file.h"
#include "companions/replacement_text.h"
#include "platform/host.h"

namespace {

using tiding::platform::File;

const tiding::ReplacementWords kWords{
    "replace_contents",  "replace_contents",         "the old bytes",
    "name another file", "another run is replacing", ""};

int Replace(tiding::platform::Host& host) {
  std::vector<std::string> words = host.Arguments();
  tiding::platform::ReplaceOptions options;
  if (!words.empty() && words.front() == "--no-backup") {
    options.KeepBackup = false;
    words.erase(words.begin());
  }
  if (words.size() != 2) {
    host.WriteStandardOutput("usage: replace_contents [--no-backup] NAME NEW\n");
    return 2;
  }
  const std::string& name = words[0];
  try {
    std::unique_ptr<File> original = host.OpenForReading(name, tiding::Address::kNone);
    options.ReadAs = original->Stamp(tiding::Address::kNone);
    original->Close(tiding::Address::kNone);
    tiding::platform::ReplaceFileContents(host, name, options, [&](File& file) {
      std::unique_ptr<File> contents = host.OpenForReading(words[1], tiding::Address::kNone);
      std::array<char, 512> block{};
      while (std::size_t got = contents->Read(block, tiding::Address::kNone))
        file.Write({block.data(), got}, tiding::Address::kNone);
      contents->Close(tiding::Address::kNone);
    });
  } catch (const tiding::platform::ReplaceRefused& refused) {
    host.WriteStandardOutput(tiding::ReplaceRefusalText(kWords, name, refused.Refusal()) + "\n");
    return 2;
  } catch (const tiding::Failure& failure) {
    host.WriteStandardOutput(tiding::ReplaceFailureText(name, failure) + "\n");
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  tiding::platform::Host& host = tiding::platform::SystemHost(argc, argv);
  try {
    return Replace(host);
  } catch (const std::bad_alloc&) {
    host.WriteStandardOutput("out of memory\n");
    return 2;
  }
}
