// Unicode text that a news file may have been saved as: UTF-16 read as it comes, a block at a
// time, and written as UTF-8, the form the rest of the checker reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tiding::check {

// The character as UTF-8, appended. A surrogate or a value beyond Unicode's is U+FFFD.
void AppendUtf8(char32_t point, std::string& utf8);

enum class ByteOrder { kLittleEndian, kBigEndian };

// UTF-16 bytes to UTF-8, in pieces that need not end between characters. A surrogate without its
// partner, and a byte left over at the end, are each U+FFFD; a byte-order mark is a character
// like any other (U+FEFF), for the caller to drop.
class Utf16Decoder {
 public:
  explicit Utf16Decoder(ByteOrder order) : order_(order) {}

  // Appends the UTF-8 of the characters that the bytes complete.
  void Decode(std::string_view bytes, std::string& utf8);
  // The end of the bytes: appends what is left of a character cut off there.
  void Finish(std::string& utf8);

 private:
  void TakeUnit(char16_t unit, std::string& utf8);

  ByteOrder order_;
  int odd_byte_ = -1;       // the first byte of a unit whose second is yet to come
  char16_t high_unit_ = 0;  // a high surrogate whose low one is yet to come, or 0
};

}  // namespace tiding::check
