/*
 * Turns terminal output into rows of cells, each a glyph with the colours and weight in force when
 * it was printed. ParseSgrRows carries one set of attributes through the text, across line ends
 * too, and Apply changes it at each sequence that ends in "m".
 */
#include "support/sgr_screen.h"

#include <sstream>

namespace tiding::testing {
namespace {

struct Attributes {
  // Colours are kept as their SGR codes; 39 and 49 are the terminal's defaults.
  int Foreground = 39;
  int Background = 49;
  bool Bold = false;
};

void Apply(const std::string& parameters, Attributes& attributes) {
  std::istringstream numbers(parameters);
  std::string number;
  // getline yields nothing for empty parameters, so the reset of "\x1b[m" is made here.
  if (parameters.empty()) attributes = {};
  while (std::getline(numbers, number, ';')) {
    // An empty number counts as 0: "1;;31" sets bold, resets, then sets red without bold.
    int value = number.empty() ? 0 : std::stoi(number);
    if (value == 0) {
      attributes = {};
    } else if (value == 1) {
      attributes.Bold = true;
    } else if (value == 22) {
      attributes.Bold = false;
    } else if ((value >= 30 && value <= 37) || value == 39 || (value >= 90 && value <= 97)) {
      attributes.Foreground = value;
    } else if ((value >= 40 && value <= 47) || value == 49 || (value >= 100 && value <= 107)) {
      attributes.Background = value;
    }
  }
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

ScreenRows ParseSgrRows(const std::string& text) {
  ScreenRows rows(1);
  Attributes attributes;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == '\n') {
      rows.emplace_back();
      ++at;
    } else if (text.compare(at, 2, "\x1b[") == 0) {
      std::size_t end = text.find_first_of("ABCDEFGHJKSTfmhlr", at + 2);
      // An unfinished sequence ends the parse, with the rows so far kept.
      if (end == std::string::npos) break;
      if (text[end] == 'm') Apply(text.substr(at + 2, end - at - 2), attributes);
      at = end + 1;
    } else {
      std::size_t length = Utf8Length(static_cast<unsigned char>(text[at]));
      rows.back().push_back(
          {text.substr(at, length), attributes.Foreground, attributes.Background, attributes.Bold});
      at += length;
    }
  }
  return rows;
}

int ShownForeground(const ScreenCell& cell) {
  // Bold shows the eight basic colours bright: a bold 31 gives 91.
  if (cell.Bold && cell.Foreground >= 30 && cell.Foreground <= 37) return cell.Foreground + 60;
  return cell.Foreground;
}

// Counts cells from 1, so 0 can mean that the glyph is not there.
int ColumnOf(const std::vector<ScreenCell>& row, const std::string& glyph) {
  for (std::size_t index = 0; index < row.size(); ++index) {
    if (row[index].Glyph == glyph) return static_cast<int>(index) + 1;
  }
  return 0;
}

std::string TextOf(const std::vector<ScreenCell>& row) {
  std::string text;
  for (const ScreenCell& cell : row) text += cell.Glyph;
  // In a blank row npos + 1 wraps to 0, which gives the empty text.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace tiding::testing
