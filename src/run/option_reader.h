// The words of a companion program's command line, read as options and operands the way GNU
// tools read them: "--name value" or "--name=value", and "--" ends the options.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tiding {

class OptionReader {
 public:
  explicit OptionReader(std::span<const std::string> words) : words_(words) {}

  // Moves to the next word; false when there is none.
  bool Next();
  // Whether the word is an operand: not an option, or any word after "--".
  bool IsOperand() const;
  // Whether the word is the option of this name ("--style"), with or without "=value".
  bool Is(std::string_view name) const;
  // The value of the option: after "=", or else the next word, which it takes. None when the
  // option is the last word.
  std::optional<std::string> Value();
  const std::string& Word() const { return words_[at_]; }

 private:
  std::span<const std::string> words_;
  std::size_t at_ = 0;
  bool started_ = false;
  bool options_ended_ = false;
};

}  // namespace tiding
