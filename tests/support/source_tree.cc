/*
 * Joins paths to the source directory compiled in as TIDING_SOURCE_DIR and reads whole files,
 * throwing when one cannot be opened.
 */
#include "support/source_tree.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tiding::testing {

std::filesystem::path SourceFile(const std::string& path) {
  return std::filesystem::path(TIDING_SOURCE_DIR) / path;
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps CR LF pairs.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace tiding::testing
