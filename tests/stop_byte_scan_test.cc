// The searches for the bytes a line cannot simply store, against byte-by-byte models: every kind
// of byte in every position of blocks of many lengths, each followed by its NUL and then by stops
// that a search may read but must not find. Built for each implementation the compiler can build.
#include "news/stop_byte_scan.h"

#include <gtest/gtest.h>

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

std::size_t FirstControlOf(const std::string& bytes, std::size_t from) {
  std::size_t at = from;
  while (static_cast<unsigned char>(bytes[at]) >= 0x20) ++at;
  return at;
}

void ExpectTheModel(const std::string& block) {
  // The block's NUL, then bytes a search may read: CRs, which must not be found.
  std::string followed = block + '\0' + std::string(16, '\r');
  std::size_t size = block.size();
  for (std::size_t from = 0; from <= size; ++from) {
    ASSERT_EQ(FindControlByte(followed.data(), from), FirstControlOf(followed, from))
        << "a block of " << size << " bytes, from " << from;
    ASSERT_EQ(FindStopByte(followed.data(), from), FirstOf(block, kStops, from, size))
        << "a block of " << size << " bytes, from " << from;
  }
}

TEST(StopByteScan, FindsEveryStopWhereverItStands) {
  // LF, 1Bh (the first byte above the stop bytes), 19h (just below), 1Fh and 20h (either side of
  // the control bytes), bytes above 7Fh must all pass a search for stops; CR, NUL and 1Ah must
  // all stop it.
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
