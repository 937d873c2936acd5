/*
 * Makes a directory under the system's temporary one, serves files in it by name, and removes the
 * whole tree on destruction.
 */
#include "support/scratch_directory.h"

#include "support/source_tree.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace tiding::testing {

// Made as mkdtemp makes one, on every host: a new name, for the owner alone.
ScratchDirectory::ScratchDirectory() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tiding-test-" + std::to_string(random()));
    // False means that the name is already taken, and another number is tried; other errors throw.
    if (std::filesystem::create_directory(path)) {
      std::filesystem::permissions(path, std::filesystem::perms::owner_all);
      path_ = path;
      return;
    }
  }
  throw std::runtime_error("no scratch directory");
}

ScratchDirectory::~ScratchDirectory() {
  // Taking the error code keeps remove_all from throwing out of the destructor when a file cannot
  // be removed.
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
  // The link itself is looked at, not its target, so a dangling symbolic link counts as held.
  return std::filesystem::exists(std::filesystem::symlink_status(path_ / name));
}

}  // namespace tiding::testing
