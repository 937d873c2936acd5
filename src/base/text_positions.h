// Lines and columns as an editor counts them: LF, CR LF and CR alone each end a line, and every
// byte is one column. (Tiding's own line rules take an LF alone as text.)
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tiding {

struct TextPosition {
  std::uint64_t Line;    // from 1
  std::uint64_t Column;  // from 1
};

class TextPositions {
 public:
  explicit TextPositions(std::string_view bytes);
  TextPosition At(std::uint64_t offset) const;
  // The editor's line that holds the offset, without its line end.
  std::string_view LineAt(std::uint64_t offset) const;

 private:
  std::string_view bytes_;
  std::vector<std::uint64_t> line_starts_;
};

}  // namespace tiding
