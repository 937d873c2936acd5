// The scan for the bytes a line cannot simply store, against a byte-by-byte model, at every
// position of a block and with every kind of byte around it. Built twice: against the
// implementation the build chose, and against the plain one.
#include "news/stop_byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace tiding {
namespace {

std::size_t Model(const std::string& bytes, std::size_t from, std::size_t end) {
  for (std::size_t at = from; at < end; ++at) {
    char byte = bytes[at];
    if (byte == '\r' || byte == '\0' || byte == '\x1a') return at;
  }
  return end;
}

TEST(StopByteScan, FindsTheFirstStopByteWhereverItStands) {
  // LF, 1Bh (the first byte above the stop bytes), 19h (just below), blanks and bytes above 7Fh
  // must all pass; CR, NUL and 1Ah must all stop the scan.
  const std::string others = "a\n\x1b\x19 \x80\xff";
  const std::string stops = std::string("\r\0\x1a", 3);
  for (std::size_t size : {0, 1, 15, 16, 17, 31, 32, 33, 100, 512}) {
    std::string block;
    for (std::size_t at = 0; at < size; ++at) block += others[at % others.size()];
    for (std::size_t from = 0; from <= std::min<std::size_t>(size, 20); ++from) {
      EXPECT_EQ(FindStopByte(block.data(), from, size), size) << size << " from " << from;
    }
    for (char stop : stops) {
      for (std::size_t where = 0; where < size; ++where) {
        std::string with_stop = block;
        with_stop[where] = stop;
        if (where + 3 < size) with_stop[where + 3] = stop;  // a second one after it
        for (std::size_t from : {std::size_t{0}, where, where + 1}) {
          if (from > size) continue;
          EXPECT_EQ(FindStopByte(with_stop.data(), from, size), Model(with_stop, from, size))
              << "size " << size << ", stop at " << where << ", from " << from;
        }
      }
    }
  }
}

TEST(StopByteScan, StopsAtTheEndItIsGiven) {
  std::string block(64, 'a');
  block[40] = '\r';
  EXPECT_EQ(FindStopByte(block.data(), 0, 40), 40U);
  EXPECT_EQ(FindStopByte(block.data(), 0, 41), 40U);
  EXPECT_EQ(FindStopByte(block.data(), 41, 64), 64U);
}

}  // namespace
}  // namespace tiding
