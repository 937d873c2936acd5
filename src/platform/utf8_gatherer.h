// The companions' text is UTF-8 that arrives in writes of any size: a sequence may break across
// two. The gatherer holds a sequence until it is whole, and says what character it makes; a
// sequence that breaks off or is no character of UTF-8 makes one U+FFFD.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/visible_text.h"

namespace tiding::platform {

class Utf8Gatherer {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;

  struct Taken {
    enum class Kind : std::uint8_t {
      kMore,     // the sequence goes on
      kDone,     // `Point` is the character the sequence made
      kBrokeOff  // `Point` is U+FFFD, and the byte was none of the sequence's: take it afresh
    };
    Kind What;
    char32_t Point;
  };

  // Whether a sequence is under way, so that the next byte goes to Take.
  bool Open() const { return length_ != 0; }

  // A byte of 80h or above outside a sequence: true when it leads one; false when it leads
  // none, and shows as U+FFFD.
  bool Start(unsigned char lead) {
    length_ = LengthOf(lead);
    bytes_[0] = static_cast<char>(lead);
    size_ = 1;
    return length_ != 0;
  }

  Taken Take(unsigned char byte) {
    if ((byte & 0xC0U) != 0x80U) {
      length_ = 0;
      return {Taken::Kind::kBrokeOff, kReplacement};
    }
    bytes_[size_++] = static_cast<char>(byte);
    if (size_ < length_) return {Taken::Kind::kMore, 0};
    length_ = 0;
    std::string_view sequence(bytes_.data(), size_);
    return {Taken::Kind::kDone,
            Utf8SequenceAt(sequence, 0) == size_ ? CodePointOf(sequence) : kReplacement};
  }

 private:
  static std::size_t LengthOf(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
  }

  std::array<char, 4> bytes_{};
  std::size_t size_ = 0;
  std::size_t length_ = 0;
};

}  // namespace tiding::platform
