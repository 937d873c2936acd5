#include "run/option_reader.h"

namespace tiding {

bool OptionReader::Next() {
  if (started_) ++at_;
  started_ = true;
  if (at_ < words_.size() && !options_ended_ && Word() == "--") {
    options_ended_ = true;
    ++at_;
  }
  return at_ < words_.size();
}

bool OptionReader::IsOperand() const {
  return options_ended_ || Word().size() < 2 || Word()[0] != '-';
}

bool OptionReader::Is(std::string_view name) const {
  if (IsOperand()) return false;
  std::string_view word = Word();
  return word == name ||
         (word.starts_with(name) && word.size() > name.size() && word[name.size()] == '=');
}

std::optional<std::string> OptionReader::Value() {
  std::size_t equals = Word().find('=');
  if (equals != std::string::npos) return Word().substr(equals + 1);
  if (at_ + 1 >= words_.size()) return std::nullopt;
  ++at_;
  return Word();
}

}  // namespace tiding
