#include "base/text_positions.h"

#include <algorithm>

namespace tiding {

TextPositions::TextPositions(std::string_view bytes) : bytes_(bytes), line_starts_{0} {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
    if (bytes[at] == '\r' || bytes[at] == '\n') line_starts_.push_back(at + 1);
  }
}

TextPosition TextPositions::At(std::uint64_t offset) const {
  auto after = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  auto line = static_cast<std::uint64_t>(after - line_starts_.begin());
  return {line, offset - line_starts_[line - 1] + 1};
}

std::string_view TextPositions::LineAt(std::uint64_t offset) const {
  std::uint64_t start = line_starts_[At(offset).Line - 1];
  std::size_t end = bytes_.find_first_of("\r\n", start);
  if (end == std::string_view::npos) end = bytes_.size();
  return bytes_.substr(start, end - start);
}

}  // namespace tiding
