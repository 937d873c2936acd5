// The marks of a block's stop bytes, and the search for the next one, against a byte-by-byte
// model: every kind of byte in every position of blocks of every length, with stops in the bytes
// after the end that the marking may read but must not mark. Built for each implementation the
// compiler can build.
#include "news/stop_byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tiding {
namespace {

std::size_t Model(const std::string& bytes, std::size_t from, std::size_t end) {
  for (std::size_t at = from; at < end; ++at) {
    if (bytes[at] == '\r' || bytes[at] == '\0' || bytes[at] == '\x1a') return at;
  }
  return end;
}

// After the end: stops, all of them, which must not count.
const std::string kAfterTheEnd = std::string("\r\0\x1a\r\0\x1a\r\0\x1a\r\0\x1a\r\0\x1a\r", 16);

void ExpectEveryStopFound(const std::string& block) {
  std::string padded = block + kAfterTheEnd;
  StopMarks marks;
  marks.fill(~std::uint64_t{0});  // whatever was marked before
  MarkStopBytes(padded.data(), block.size(), marks);
  for (std::size_t from = 0; from <= block.size(); ++from) {
    ASSERT_EQ(NextStopByte(marks, from, block.size()), Model(block, from, block.size()))
        << "a block of " << block.size() << " bytes, from " << from;
  }
}

TEST(StopByteScan, FindsEveryStopWhereverItStands) {
  // LF, 1Bh (the first byte above the stop bytes), 19h (just below), blanks and bytes above 7Fh
  // must all pass; CR, NUL and 1Ah must all stop the scan.
  const std::string others = "a\n\x1b\x19 \x80\xff";
  const std::string stops = std::string("\r\0\x1a", 3);
  for (std::size_t size : {0, 1, 15, 16, 17, 63, 64, 65, 100, 511, 512}) {
    std::string block;
    for (std::size_t at = 0; at < size; ++at) block += others[at % others.size()];
    ExpectEveryStopFound(block);
    for (char stop : stops) {
      for (std::size_t where = 0; where<size; where += size> 100 ? 7 : 1) {
        std::string with_stop = block;
        with_stop[where] = stop;
        if (where + 3 < size) with_stop[where + 3] = stop;  // a second one after it
        ExpectEveryStopFound(with_stop);
      }
    }
  }
}

TEST(StopByteScan, RandomBlocks) {
  std::mt19937 random(437);
  const std::string bytes = std::string("\r\n\0\x1a ab\x1b\x19\xff", 10);
  for (int block_number = 0; block_number < 300; ++block_number) {
    std::string block(random() % 513, 'a');
    for (char& byte : block) {
      if (random() % 8 == 0) byte = bytes[random() % bytes.size()];
    }
    ExpectEveryStopFound(block);
  }
}

}  // namespace
}  // namespace tiding
