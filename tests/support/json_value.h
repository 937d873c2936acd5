// A strict reader of JSON text, for tests of what the programs write for tools: the whole text
// must be one value, every string valid UTF-8 with no raw control character in it. A string is
// given as bytes: its escapes decoded to UTF-8, and a lone \uDC80 to \uDCFF to the byte 80h to
// FFh, as Python's "surrogateescape" reads them back.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tiding::testing {

struct JsonValue {
  enum class Kind { kNull, kBoolean, kNumber, kString, kArray, kObject } What = Kind::kNull;
  bool Boolean = false;
  double Number = 0;
  std::string Text;  // a string's bytes
  std::vector<JsonValue> Items;
  std::map<std::string, JsonValue> Members;

  const JsonValue& operator[](const std::string& name) const { return Members.at(name); }
};

// The value of the text; none, with the reason in `error`, when it is not valid JSON.
std::optional<JsonValue> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace tiding::testing
