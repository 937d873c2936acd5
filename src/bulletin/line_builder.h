// A bulletin line built whole from its pieces before any of it is written. A text holds at most
// 32,767 bytes; a line that would be longer fails. The builder keeps views of the pieces, which
// must live until the line is written, and the bulletin file copies them once.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/failure.h"

namespace tiding {

inline constexpr std::size_t kLongestText = 32767;

class LineBuilder {
 public:
  void Start(std::initializer_list<std::string_view> pieces, CallSite call = {}) {
    count_ = 0;
    length_ = 0;
    Append(pieces, call);
  }
  // A line of two pieces, such as a prefix and a body line: the same as Start({first, second}).
  void Start(std::string_view first, std::string_view second, CallSite call = {}) {
    if (second.size() > kLongestText - first.size()) Overflow(call);
    pieces_[0] = first;
    pieces_[1] = second;
    count_ = 2;
    length_ = first.size() + second.size();
  }
  void Append(std::initializer_list<std::string_view> pieces, CallSite call = {}) {
    for (std::string_view piece : pieces) {
      if (piece.size() > kLongestText - length_ || count_ == pieces_.size()) Overflow(call);
      length_ += piece.size();
      pieces_[count_++] = piece;
    }
  }
  std::span<const std::string_view> Pieces() const { return {pieces_.data(), count_}; }

 private:
  // A line too long for a text; or, what the program never asks, of too many pieces.
  [[noreturn]] static void Overflow(CallSite call);

  std::array<std::string_view, 16> pieces_;
  std::size_t count_ = 0;
  std::size_t length_ = 0;
};

}  // namespace tiding
