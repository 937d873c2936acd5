#include "support/scratch_directory.h"

#include "support/source_tree.h"

#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): mkdtemp is POSIX's

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace tiding::testing {

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tiding-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream file(path_ / name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + std::string(name));
}

std::string ScratchDirectory::Read(std::string_view name) const { return ReadFile(path_ / name); }

bool ScratchDirectory::Holds(std::string_view name) const {
  return std::filesystem::exists(std::filesystem::symlink_status(path_ / name));
}

}  // namespace tiding::testing
