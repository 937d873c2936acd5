// A bulletin line built whole from its pieces before any of it is written. A text holds at most
// 32,767 bytes; a line that would be longer fails. The builder keeps views of the pieces, which
// must live until the line is written, and the bulletin file copies them once.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "base/failure.h"
#include "base/limits.h"

namespace tiding {

// A line of this many bytes would be longer than a text: it fails.
[[noreturn]] void LineTooLong(CallSite call);
inline void RequireTextLength(std::size_t length, CallSite call = {}) {
  if (length > kLongestText) LineTooLong(call);
}

class LineBuilder {
 public:
  void Start(std::initializer_list<std::string_view> pieces, CallSite call = {}) {
    count_ = 0;
    length_ = 0;
    Append(pieces, call);
  }
  void Append(std::initializer_list<std::string_view> pieces, CallSite call = {}) {
    for (std::string_view piece : pieces) {
      if (count_ == pieces_.size()) LineTooLong(call);  // more pieces than any line has
      RequireTextLength(length_ + piece.size(), call);
      length_ += piece.size();
      pieces_[count_++] = piece;
    }
  }
  std::span<const std::string_view> Pieces() const { return {pieces_.data(), count_}; }

 private:
  std::array<std::string_view, 16> pieces_;
  std::size_t count_ = 0;
  std::size_t length_ = 0;
};

}  // namespace tiding
