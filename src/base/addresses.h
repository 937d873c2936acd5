// The addresses of tiding's reports. Each place in tiding where an operation that can fail is
// called has one, named here, with a value chosen once and kept from version to version: a
// sysop looks up the address of a report in the manual page or in docs/failures.md. A report
// prints it as two groups of four hexadecimal digits, the part of the program and the place in
// it. An address is never reused, and never changes; tests/addresses_test.cc holds the list.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/hex_digits.h"

namespace tiding {

enum class Address : std::uint32_t {
  // A call of a companion program, whose failures are reported by message, not by address.
  kNone = 0,

  // The run driver.
  kArgumentText = 0x1000'0010,  // making the argument text of the command line

  // The news reader.
  kOpenNewsFile = 0x2000'0010,
  kReadNewsFile = 0x2000'0020,   // reading a block, for any line or for the test of the end
  kCloseNewsFile = 0x2000'0030,  // at the end of the run, or in the error stop
  kNewsEndsInsideItem = 0x2000'0040,
  kNewsLineTooLong = 0x2000'0050,
  kTooManyLines = 0x2000'0060,
  kItemText = 0x2000'0070,  // making room for the text of an item's lines

  // The item heading.
  kMakeRule = 0x3000'0010,  // a rule of the box, for the box's lines or the tail

  // The bulletin writer, joining an item's lines.
  kBoxTopLine = 0x4000'0010,
  kBoxMiddleLine = 0x4000'0020,          // up to the box's right edge
  kBoxMiddleLineWithTail = 0x4000'0030,  // with the rule after the box
  kBoxBottomLine = 0x4000'0040,
  kTextLine = 0x4000'0050,

  // The bulletin file.
  kCreateBulletin = 0x5000'0010,
  kCutBulletin = 0x5000'0020,    // cutting the old bytes off, with the first block written out
  kWriteBulletin = 0x5000'0030,  // writing out blocks, for any line or at the close
  kCloseBulletin = 0x5000'0040,
};

// The address as a report prints it, "2000:0010": the part of the program and the place in it,
// each in four upper-case hexadecimal digits.
class AddressText {
 public:
  constexpr explicit AddressText(Address address) {
    auto value = static_cast<std::uint32_t>(address);
    for (std::size_t at = 0; at < 8; ++at) {
      text_[at < 4 ? at : at + 1] = HexDigit(value >> (28 - 4 * at));
    }
    text_[4] = ':';
  }
  constexpr std::string_view View() const { return {text_.data(), text_.size()}; }

 private:
  std::array<char, 9> text_{};
};

}  // namespace tiding
