/*
 * Splits CR LF text into lines and joins lines back; a last piece without CR LF gains one on the
 * way back.
 */
#include "support/lines.h"

namespace tiding::testing {

std::vector<std::string> SplitCrLf(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    std::size_t end = bytes.find("\r\n");
    lines.emplace_back(bytes.substr(0, end));
    // Without this break npos + 2 would wrap to 1, and the last piece would be split again from
    // its second byte.
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

}  // namespace tiding::testing
