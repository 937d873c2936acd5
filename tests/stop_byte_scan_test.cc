// The marks of the bytes a line cannot simply store, against a byte-by-byte model: every kind of
// byte in every position of blocks of many lengths, with stops in the bytes after the end that the
// marking may read but must not count. Built for each implementation the compiler can build.
#include "news/stop_byte_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace tiding {
namespace {

std::size_t FirstOf(const std::string& bytes, const std::string& wanted, std::size_t from,
                    std::size_t end) {
  for (std::size_t at = from; at < end; ++at) {
    if (wanted.find(bytes[at]) != std::string::npos) return at;
  }
  return end;
}

const std::string kStops = std::string("\r\0\x1a", 3);
void ExpectTheModel(const std::string& block) {
  // After the end, up to the next multiple of 64: stops, which must not count.
  std::string padded = block;
  while (padded.size() % 64 != 0 || padded.size() == block.size()) {
    padded += kStops[padded.size() % kStops.size()];
  }
  std::size_t size = block.size();
  ControlMarks marks;
  marks.fill(~std::uint64_t{0});  // what an earlier block left
  MarkControlBytes(padded.data(), size, marks);
  for (std::size_t from = 0; from <= size; ++from) {
    ASSERT_EQ(NextStopByte(marks, padded.data(), size, from), FirstOf(block, kStops, from, size))
        << "a block of " << size << " bytes, from " << from;
  }
}

TEST(StopByteScan, FindsEveryStopWhereverItStands) {
  // LF, 1Bh (the first byte above the stop bytes), 19h (just below), 1Fh and 20h (either side of
  // the control bytes), bytes above 7Fh must all pass; CR, NUL and 1Ah must all stop the scan.
  const std::string others = "a\n\x1b\x19 \x1f\x80\xff\x0c";
  for (std::size_t size : {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 511, 512}) {
    std::string block;
    for (std::size_t at = 0; at < size; ++at) block += others[at % others.size()];
    ExpectTheModel(block);
    for (char stop : kStops) {
      for (std::size_t where = 0; where<size; where += size> 100 ? 7 : 1) {
        std::string with_stop = block;
        with_stop[where] = stop;
        if (where + 3 < size) with_stop[where + 3] = stop;  // a second one after it
        ExpectTheModel(with_stop);
      }
    }
  }
}

TEST(StopByteScan, RandomBlocks) {
  std::mt19937 random(437);
  const std::string bytes = std::string("\r\n\0\x1a ab\x1b\x19\xff\x1f\t", 12);
  for (int block_number = 0; block_number < 300; ++block_number) {
    std::string block(random() % 513, 'a');
    for (char& byte : block) {
      if (random() % 8 == 0) byte = bytes[random() % bytes.size()];
    }
    ExpectTheModel(block);
  }
}

}  // namespace
}  // namespace tiding
