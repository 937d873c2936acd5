/*
 * Reads a PNG in the two steps of libpng's simplified interface: the first gives the size, the
 * second decodes into a vector sized from it.
 */
#include "support/png_image.h"

#include <png.h>

#include <cstring>

namespace tiding::testing {

std::optional<PngImage> PngImage::Read(const std::filesystem::path& file) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  PngImage read;
  read.width_ = static_cast<int>(image.width);
  read.height_ = static_cast<int>(image.height);
  read.pixels_.resize(static_cast<std::size_t>(image.width) * image.height);
  // A row stride of 0 means rows without padding, which At's index counts on.
  if (png_image_finish_read(&image, nullptr, read.pixels_.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  return read;
}

}  // namespace tiding::testing
