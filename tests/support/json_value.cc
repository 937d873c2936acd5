/*
 * Parses JSON by recursive descent over one view and one position, at_, which moves only forwards.
 * ParseJson runs Document, which calls Value; Value calls itself for items and members, and String
 * for texts and names. Each step leaves at_ just after what it took, and at_ must stay within the
 * text, as substr throws past its end. Fail throws with the byte reached, and ParseJson turns that
 * into an empty result.
 */
#include "support/json_value.h"

#include <cstdlib>
#include <stdexcept>

#include "base/visible_text.h"

namespace tiding::testing {
namespace {

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  JsonValue Document() {
    JsonValue value = Value();
    // Blanks may follow the value, but nothing else: "1 2" fails at byte 2.
    SkipBlanks();
    if (at_ != text_.size()) Fail("text after the value");
    return value;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw std::runtime_error(why + " at byte " + std::to_string(at_));
  }
  void SkipBlanks() {
    while (at_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos)
      ++at_;
  }
  bool Take(char byte) {
    // Blanks are skipped even when the byte is not there, so a failed Take can still move at_.
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == byte) {
      ++at_;
      return true;
    }
    return false;
  }
  void Expect(char byte) {
    if (!Take(byte)) Fail(std::string("'") + byte + "' expected");
  }
  bool TakeWord(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  JsonValue Value() {
    SkipBlanks();
    if (at_ == text_.size()) Fail("a value expected");
    JsonValue value;
    char byte = text_[at_];
    if (byte == '{') {
      ++at_;
      value.What = JsonValue::Kind::kObject;
      // Only here may the closing brace come without a member; after a comma the loop demands a
      // name, so {"a":1,} fails.
      if (Take('}')) return value;
      do {
        SkipBlanks();
        if (at_ == text_.size() || text_[at_] != '"') Fail("a name expected");
        std::string name = String();
        Expect(':');
        // Value() runs before the insertion, so a repeated name is reported after its second
        // value: {"a":1,"a":2} fails at byte 12.
        if (!value.Members.emplace(name, Value()).second) Fail("a name twice");
      } while (Take(','));
      Expect('}');
    } else if (byte == '[') {
      ++at_;
      value.What = JsonValue::Kind::kArray;
      if (Take(']')) return value;
      do {
        value.Items.push_back(Value());
      } while (Take(','));
      Expect(']');
    } else if (byte == '"') {
      value.What = JsonValue::Kind::kString;
      value.Text = String();
    } else if (TakeWord("true") || TakeWord("false")) {
      value.What = JsonValue::Kind::kBoolean;
      // byte was read before TakeWord moved at_, so it still holds the word's first letter.
      value.Boolean = byte == 't';
    } else if (TakeWord("null")) {
      value.What = JsonValue::Kind::kNull;
    } else {
      std::size_t start = at_;
      if (at_ < text_.size() && text_[at_] == '-') ++at_;
      while (at_ < text_.size() &&
             std::string_view("0123456789.eE+-").find(text_[at_]) != std::string_view::npos) {
        ++at_;
      }
      // strtod needs a NUL at the end, which a view lacks, and it must use up the whole run: "1-2"
      // stops at the minus and fails, and so does an empty run, as after the comma in [1,].
      std::string number(text_.substr(start, at_ - start));
      char* end = nullptr;
      value.What = JsonValue::Kind::kNumber;
      value.Number = std::strtod(number.c_str(), &end);
      if (number.empty() || end != number.c_str() + number.size()) Fail("not a value");
    }
    return value;
  }

  unsigned Hex4() {
    if (at_ + 4 > text_.size()) Fail("a cut \\u escape");
    unsigned unit = 0;
    for (int digit = 0; digit < 4; ++digit) {
      char byte = text_[at_++];
      unit <<= 4U;
      if (byte >= '0' && byte <= '9') {
        unit |= static_cast<unsigned>(byte - '0');
      } else if (byte >= 'a' && byte <= 'f') {
        unit |= static_cast<unsigned>(byte - 'a' + 10);
      } else if (byte >= 'A' && byte <= 'F') {
        unit |= static_cast<unsigned>(byte - 'A' + 10);
      } else {
        Fail("not a hex digit");
      }
    }
    return unit;
  }

  // E9h gives C3h A9h. String joins surrogate pairs and keeps lone surrogates away from here, so
  // the largest point is 10FFFFh.
  static void AppendUtf8(std::string& to, char32_t point) {
    if (point < 0x80) {
      to += static_cast<char>(point);
    } else if (point < 0x800) {
      to += static_cast<char>(0xC0 | (point >> 6));
      to += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
      to += static_cast<char>(0xE0 | (point >> 12));
      to += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      to += static_cast<char>(0x80 | (point & 0x3F));
    } else {
      to += static_cast<char>(0xF0 | (point >> 18));
      to += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
      to += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      to += static_cast<char>(0x80 | (point & 0x3F));
    }
  }

  std::string String() {
    ++at_;  // the opening quote
    std::string bytes;
    for (;;) {
      if (at_ == text_.size()) Fail("a string without its end");
      // Unsigned, so that bytes from 80h up do not compare as negative and fail as control
      // characters.
      auto byte = static_cast<unsigned char>(text_[at_]);
      if (byte == '"') {
        ++at_;
        return bytes;
      }
      if (byte < 0x20) Fail("a control character in a string");
      if (byte != '\\') {
        std::size_t length = Utf8SequenceAt(text_, at_);
        if (length == 0) Fail("a string that is not UTF-8");
        bytes += text_.substr(at_, length);
        at_ += length;
        continue;
      }
      if (++at_ == text_.size()) Fail("a cut escape");
      char escape = text_[at_++];
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          bytes += escape;
          break;
        case 'b':
          bytes += '\b';
          break;
        case 'f':
          bytes += '\f';
          break;
        case 'n':
          bytes += '\n';
          break;
        case 'r':
          bytes += '\r';
          break;
        case 't':
          bytes += '\t';
          break;
        case 'u': {
          unsigned unit = Hex4();
          if (unit >= 0xD800 && unit <= 0xDBFF && text_.substr(at_, 2) == "\\u") {
            at_ += 2;
            unsigned low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail("a lone high surrogate");
            AppendUtf8(bytes, 0x10000 + ((unit - 0xD800) << 10U) + (low - 0xDC00));
          } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
            // This range lies within the one below, so it must be tested first; the byte it adds
            // may leave the string no longer UTF-8.
            bytes += static_cast<char>(unit - 0xDC00);
          } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            Fail("a lone surrogate");
          } else {
            AppendUtf8(bytes, unit);
          }
          break;
        }
        default:
          Fail("an unknown escape");
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<JsonValue> ParseJson(std::string_view text, std::string* error) {
  try {
    return JsonParser(text).Document();
  } catch (const std::runtime_error& failure) {
    if (error != nullptr) *error = failure.what();
    return std::nullopt;
  }
}

}  // namespace tiding::testing
