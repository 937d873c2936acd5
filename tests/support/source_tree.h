// The files of the source tree that the tests read: the example, the golden bulletins, the docs.
#pragma once

#include <filesystem>
#include <string>

namespace tiding::testing {

// A file of the source tree, by its path from the tree's top.
std::filesystem::path SourceFile(const std::string& path);

// The bytes of a file.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace tiding::testing
