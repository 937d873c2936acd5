// The words of a companion program's command line, read as options and operands the way GNU
// tools read them: "--name value" or "--name=value", and "--" ends the options. The reader keeps
// the first mistake in them, after which it reads no further.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bulletin/bulletin_style.h"
#include "companions/colour_choice.h"

namespace tiding {

class OptionReader {
 public:
  explicit OptionReader(std::span<const std::string> words) : words_(words) {}

  // Moves to the next word; false when there is none, or once there is a mistake.
  bool Next();
  // Whether the word is an operand: not an option, or any word after "--".
  bool IsOperand() const;
  // Whether the word is the option of this name ("--style"), with or without "=value". A value
  // after "=" that Value does not take is a mistake: the option takes none.
  bool Is(std::string_view name);
  // Whether the word is the short option "-X", with or without its value joined to it ("-oFILE"),
  // as getopt reads one.
  bool IsShort(char name);
  // The value of the option `name`: joined to a short option, after "=", or else the next word,
  // which it takes. Empty, with the mistake that it needs one, when the option is the last word.
  std::string Value(std::string_view name);
  // Whether the word asks for the help: "--help", "-h", or the host's own word for it ("/?" on
  // Windows), which is no operand even though it looks like a name.
  bool IsHelp();
  const std::string& Word() const { return words_[at_]; }

  // Keeps `mistake`, every control in it escaped, unless an earlier one was kept.
  void NoteMistake(const std::string& mistake);
  // Empty while the command line is right.
  const std::string& Mistake() const { return mistake_; }

 private:
  std::span<const std::string> words_;
  std::size_t at_ = 0;
  bool started_ = false;
  bool options_ended_ = false;
  // The option matched had "=value", which Value has not taken.
  bool value_after_equals_ = false;
  // The short option matched had its value joined to it.
  bool value_joined_ = false;
  std::string mistake_;
};

// The values of the options the companions share, "--style wildcat|ansi" and
// "--color auto|always|never": none, with the mistake noted, for another value.
const BulletinStyle* StyleValue(OptionReader& reader, std::string_view name);
std::optional<ColourChoice> ColourValue(OptionReader& reader, std::string_view name);

}  // namespace tiding
