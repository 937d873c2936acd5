// A PNG file's pixels, as a browser's screenshot gives them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tiding::testing {

struct Rgb {
  std::uint8_t Red, Green, Blue;
};

class PngImage {
 public:
  // None when the file is not a PNG that can be read.
  static std::optional<PngImage> Read(const std::filesystem::path& file);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> pixels_;
};

}  // namespace tiding::testing
