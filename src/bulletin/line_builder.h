// A bulletin line built whole from its pieces before any of it is written. A text holds at most
// 32,767 bytes; a line that would be longer fails.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace tiding {

inline constexpr std::size_t kLongestText = 32767;

class LineBuilder {
 public:
  void Start(std::initializer_list<std::string_view> pieces, CallSite call = {}) {
    text_.clear();
    Append(pieces, call);
  }
  void Append(std::initializer_list<std::string_view> pieces, CallSite call = {});
  std::string_view Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace tiding
