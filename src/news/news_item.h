// One news item of the news file: its date line, its headline and its body lines, the last of
// which is the end-mark line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tiding {

// The five bytes that begin the line that ends an item.
inline constexpr std::string_view EndMark = "/***/";

// An item holds at most this many body lines, its end-mark line included.
inline constexpr std::size_t MaxBodyLines = 1000;

// True when the line's first five bytes are EndMark, byte for byte; the rest does not matter.
bool IsEndMark(std::string_view line);

// The body lines of an item in file order, kept together in one block of text.
class BodyLines {
 public:
  std::size_t Count() const { return line_ends_.size(); }
  // The line at index 0 is the item's first body line.
  std::string_view operator[](std::size_t index) const;
  void Append(std::string_view line);

 private:
  std::string text_;
  std::vector<std::size_t> line_ends_;
};

struct NewsItem {
  std::string DateLine;
  std::string Headline;
  BodyLines Body;
};

}  // namespace tiding
