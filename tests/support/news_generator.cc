/*
 * Makes news text for tests, one fixed shape full of tabs and random files put together from
 * parts. NewsFile draws a date line, a headline, body lines and usually an end mark for each item,
 * and Mutated damages a given text by a few bytes. All random choices draw on the one engine the
 * generator holds, so what a call gives depends on the calls made before it.
 */
#include "support/news_generator.h"

#include <array>

namespace tiding::testing {

std::string TabbedNews(int items) {
  std::string news;
  for (int item = 0; item < items; ++item) {
    news += "12-06-2027\r\nNews\r\n";
    for (int line = 0; line < 10; ++line) news += "a\tb\tc\td\r\n";
    news += "/***/\r\n";
  }
  return news;
}

namespace {

// The byte, count times.
std::string Run(std::size_t count, char byte) {
  // Parentheses choose the constructor that repeats a byte; braces would be read as a list of
  // characters.
  std::string run(count, byte);
  return run;
}

}  // namespace

std::string NewsGenerator::LineEnd() {
  switch (Below(12)) {
    case 0:
      return "\r";
    case 1:
      return "\n";  // text, to tiding
    case 2:
      return "\n\r";
    default:
      return "\r\n";
  }
}

std::string NewsGenerator::DateLine() {
  static const std::array<std::string, 9> kDates = {
      "07-03-2027", "31/12/2027", "01-13", "1", "", "20th", "02-1 ", "15-00-2027", "09-09"};
  return kDates[Below(kDates.size())];
}

std::string NewsGenerator::Headline() {
  switch (Below(8)) {
    case 0:
      return Run(40 + Below(40), 'h');  // cut, or not
    case 1:
      return std::string(50 + Below(20), 'h') + std::string(Below(14), ' ');  // trailing blanks
    case 2:
      return std::string(Below(4), ' ') + "Blanks at the front";
    case 3:
      // One in eight of these, so one headline in 64, is 32740 to 32766 bytes long.
      return OneIn(8) ? std::string(32740 + Below(27), 'H') : "/***/";
    case 4:
      return "";
    default:
      return "A headline of the ordinary kind";
  }
}

std::string NewsGenerator::BodyLine() {
  switch (Below(16)) {
    case 0:
      return Run(75 + Below(10), 'w');
    case 1:
      return Run(32760 + Below(10), 'b');  // at the limits of a line and a bulletin line
    case 2:
      // The length is given because the NUL would otherwise end the string after "with".
      return {"with\0NUL", 8};
    case 3:
      return "\x1a";
    case 4:
      return " /***/ not an end mark";
    case 5:
      // A tab, then a whole two-byte UTF-8 character, then a continuation byte with nothing to
      // continue.
      return "\tcaf\xC3\xA9\x82";
    case 6:
      return "";
    default:
      return "A line of text.";
  }
}

std::string NewsGenerator::NewsFile() {
  std::string news;
  std::size_t items = Below(5);
  for (std::size_t item = 0; item < items; ++item) {
    news += DateLine() + LineEnd() + Headline() + LineEnd();
    if (OneIn(20)) {
      // At the limit of the body lines: 999 lines of text, or a few more.
      std::size_t lines = 997 + Below(6);
      for (std::size_t line = 0; line < lines; ++line) news += "text\r\n";
    }
    std::size_t lines = Below(5);
    for (std::size_t line = 0; line < lines; ++line) news += BodyLine() + LineEnd();
    // Without the mark the next item's date line follows straight after this item's text.
    if (!OneIn(15)) news += std::string("/***/") + (OneIn(3) ? " end" : "") + LineEnd();
  }
  if (OneIn(6)) news += OneIn(2) ? "\r\n" : "  ";
  // The escape has a literal to itself, as a hex escape would also take in the "a" and "f" of
  // "after".
  if (OneIn(10)) news += "\x1a" + std::string("after the end\r\n");
  // Cuts off at least one byte. Below needs a bound of at least 1, hence the test for empty text.
  if (!news.empty() && OneIn(10)) news.resize(Below(news.size()));
  return news;
}

std::string NewsGenerator::Mutated(std::string news) {
  static const std::string kBytes = std::string("\r\n\x1a\0 /*\t\xC3", 9);
  std::size_t changes = 1 + Below(4);
  for (std::size_t change = 0; change < changes; ++change) {
    std::size_t at = news.empty() ? 0 : Below(news.size());
    char byte = kBytes[Below(kBytes.size())];
    switch (Below(3)) {
      case 0:
        if (!news.empty()) news[at] = byte;
        break;
      case 1:
        news.insert(news.begin() + static_cast<std::ptrdiff_t>(at), byte);
        break;
      default:
        // The position is inside the text, and erase stops at its end when fewer bytes remain than
        // were drawn.
        if (!news.empty()) news.erase(at, 1 + Below(4));
    }
  }
  return news;
}

}  // namespace tiding::testing
