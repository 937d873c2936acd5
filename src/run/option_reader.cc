/*
 * Steps through the words with Next; the caller then asks what the word is and takes its value.
 * The first mistake is kept and makes Next give false, which ends the caller's loop.
 */
#include "run/option_reader.h"

#include <utility>

namespace tiding {

bool OptionReader::Next() {
  // The first call stays on word 0.
  if (started_) ++at_;
  started_ = true;
  // Only the first "--" is stepped over; a later one is an operand.
  if (at_ < words_.size() && !options_ended_ && Word() == "--") {
    options_ended_ = true;
    ++at_;
  }
  return mistake_.empty() && at_ < words_.size();
}

bool OptionReader::IsOperand() const {
  // A lone "-" is an operand, and the size test keeps an empty word from being indexed.
  return options_ended_ || Word().size() < 2 || Word()[0] != '-';
}

bool OptionReader::Is(std::string_view name) const {
  if (IsOperand()) return false;
  std::string_view word = Word();
  // For "--style", "--style=ansi" matches and "--styles" does not.
  return word == name ||
         (word.starts_with(name) && word.size() > name.size() && word[name.size()] == '=');
}

std::string OptionReader::Value(std::string_view name) {
  std::size_t equals = Word().find('=');
  if (equals != std::string::npos) return Word().substr(equals + 1);
  if (at_ + 1 >= words_.size()) {
    NoteMistake("option '" + std::string(name) + "' needs a value");
    return "";
  }
  // The value's word is taken here, so that Next does not read it as an option.
  ++at_;
  return Word();
}

void OptionReader::NoteMistake(std::string mistake) {
  // The first mistake stands: after "needs a value", a complaint about the empty value is dropped.
  if (mistake_.empty()) mistake_ = std::move(mistake);
}

const BulletinStyle* StyleValue(OptionReader& reader, std::string_view name) {
  std::string value = reader.Value(name);
  const BulletinStyle* style = BulletinStyleNamed(value);
  if (style == nullptr) reader.NoteMistake("unknown style '" + value + "': wildcat or ansi");
  return style;
}

std::optional<ColourChoice> ColourValue(OptionReader& reader, std::string_view name) {
  std::string value = reader.Value(name);
  std::optional<ColourChoice> choice = ColourChoiceNamed(value);
  if (!choice) {
    reader.NoteMistake("unknown colour choice '" + value + "': auto, always or never");
  }
  return choice;
}

}  // namespace tiding
