#include "check/shown_text.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "news/line_bytes.h"

namespace tiding::check {
namespace {

constexpr std::size_t kLongestQuote = 60;

}  // namespace

std::string Quoted(std::string_view bytes) {
  if (bytes.size() <= kLongestQuote) return "\"" + Cp437ToUtf8(bytes) + "\"";
  return "\"" + Cp437ToUtf8(bytes.substr(0, kLongestQuote - 3)) + "…\"";
}

std::string Number(std::uint64_t value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

std::size_t WidestRowOf(std::string_view line) {
  std::size_t widest = 0;
  std::size_t row = 0;
  for (char byte : line) {
    if (byte == '\n' || byte == '\r') {
      row = 0;
    } else {
      widest = std::max(widest, ++row);
    }
  }
  return widest;
}

std::optional<std::string> DescribeLeftOver(std::string_view bytes) {
  constexpr std::array<char, 5> kLeftOver = {kCarriageReturn, kLineFeed, ' ', '\t', kNul};
  if (bytes.find_first_not_of(std::string_view(kLeftOver.data(), kLeftOver.size())) !=
      std::string_view::npos) {
    return std::nullopt;
  }
  if (bytes.find_first_of(" \t") != std::string_view::npos) return "blanks";
  if (bytes.find(kNul) != std::string_view::npos) return "NUL bytes";
  std::size_t lines = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == kCarriageReturn && at + 1 < bytes.size() && bytes[at + 1] == kLineFeed) ++at;
    ++lines;
  }
  if (lines == 1) return "one empty line";
  return Number(lines) + " empty lines";
}

}  // namespace tiding::check
