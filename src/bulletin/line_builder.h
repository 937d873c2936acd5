// A bulletin line built whole from its pieces before any of it is written. A text holds at most
// 32,767 bytes; a line that would be longer fails.
#pragma once

#include <initializer_list>
#include <source_location>
#include <string>
#include <string_view>

namespace tiding {

inline constexpr std::size_t kLongestText = 32767;

class LineBuilder {
 public:
  LineBuilder() { text_.reserve(kLongestText); }

  void Start(std::initializer_list<std::string_view> pieces,
             std::source_location call = std::source_location::current()) {
    text_.clear();
    Append(pieces, call);
  }
  void Append(std::initializer_list<std::string_view> pieces,
              std::source_location call = std::source_location::current());
  std::string_view Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace tiding
