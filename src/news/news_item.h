// One news item of the news file: its date line, its headline and its body lines, the last of
// which is the end-mark line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tiding {

// The five bytes that begin the line that ends an item.
inline constexpr std::string_view kEndMark = "/***/";

// An item holds at most this many body lines, its end-mark line included.
inline constexpr std::size_t kMaxBodyLines = 1000;

// True when the line's first five bytes are kEndMark, byte for byte; the rest does not matter.
inline bool IsEndMark(std::string_view line) {
  if (line.size() < kEndMark.size()) return false;
  for (std::size_t index = 0; index < kEndMark.size(); ++index) {
    if (line[index] != kEndMark[index]) return false;
  }
  return true;
}

// The body lines of an item in file order, kept together in one block of text.
class BodyLines {
 public:
  std::size_t Count() const { return line_ends_.size(); }
  // The line at index 0 is the item's first body line.
  std::string_view operator[](std::size_t index) const {
    std::size_t start = index == 0 ? 0 : line_ends_[index - 1];
    return std::string_view(text_).substr(start, line_ends_[index] - start);
  }
  void Append(std::string_view line);
  void Clear();

  // The reader adds a line by appending its bytes to TextToExtend, then calling EndLine, which
  // gives the line.
  std::string& TextToExtend() { return text_; }
  std::string_view EndLine() {
    std::size_t start = line_ends_.empty() ? 0 : line_ends_.back();
    line_ends_.push_back(text_.size());
    return std::string_view(text_).substr(start);
  }

 private:
  std::string text_;
  std::vector<std::size_t> line_ends_;
};

// One record serves the whole run: the reader fills it, the writer writes it, and the driver
// empties it before the next item, keeping its memory for the next one.
struct NewsItem {
  std::string DateLine;
  std::string Headline;
  BodyLines Body;

  void Clear();
};

}  // namespace tiding
