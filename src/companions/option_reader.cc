/*
 * Walks the words with one cursor: the caller loops on Next, asks what the current word is, and
 * calls Value after matching an option that takes one. A match leaves flags that tell Value where
 * the value stands and let Next catch one left untaken. A mistake ends the loop just as the last
 * word does, so the caller must look at Mistake afterwards.
 */
#include "companions/option_reader.h"

#include "base/visible_text.h"
#include "platform/host_words.h"

namespace tiding {

bool OptionReader::Next() {
  // Must come before the cursor moves, as the message quotes the option: "--version=2" gives
  // "option '--version' takes no value".
  if (value_after_equals_) {
    NoteMistake("option '" + Word().substr(0, Word().find('=')) + "' takes no value");
    value_after_equals_ = false;
  }
  if (started_) ++at_;
  started_ = true;
  value_joined_ = false;
  if (at_ < words_.size() && !options_ended_ && Word() == "--") {
    options_ended_ = true;
    ++at_;
  }
  return mistake_.empty() && at_ < words_.size();
}

bool OptionReader::IsOperand() const {
  // A lone "-" and an empty word count as operands.
  return options_ended_ || Word().size() < 2 || Word()[0] != '-';
}

bool OptionReader::Is(std::string_view name) {
  if (IsOperand()) return false;
  std::string_view word = Word();
  if (word == name) return true;
  if (!word.starts_with(name) || word.size() <= name.size() || word[name.size()] != '=') {
    return false;
  }
  value_after_equals_ = true;
  return true;
}

bool OptionReader::IsHelp() {
  if (!options_ended_ && platform::IsHostHelpWord(Word())) return true;
  return Is("--help") || (!IsOperand() && Word() == "-h");
}

bool OptionReader::IsShort(char name) {
  if (IsOperand() || Word().size() < 2 || Word()[1] != name || Word().starts_with("--")) {
    return false;
  }
  value_joined_ = Word().size() > 2;
  return true;
}

std::string OptionReader::Value(std::string_view name) {
  // Tested before the search for "=", which may belong to the value: "-oa=b" gives "a=b", not "b".
  if (value_joined_) {
    value_joined_ = false;
    return Word().substr(2);
  }
  std::size_t equals = Word().find('=');
  if (equals != std::string::npos) {
    value_after_equals_ = false;
    return Word().substr(equals + 1);
  }
  if (at_ + 1 >= words_.size()) {
    NoteMistake("option '" + std::string(name) + "' needs a value");
    return "";
  }
  // The next word is taken even if it starts with "-", and the cursor stays on it until Next steps
  // past.
  ++at_;
  return Word();
}

void OptionReader::NoteMistake(const std::string& mistake) {
  // The words of the command line in it are outside text.
  if (mistake_.empty()) mistake_ = EscapeControls(mistake);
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
    // Has no effect if Value has just noted a missing value, as the first mistake is kept.
    reader.NoteMistake("unknown colour choice '" + value + "': auto, always or never");
  }
  return choice;
}

}  // namespace tiding
