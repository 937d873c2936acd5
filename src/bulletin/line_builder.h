// A bulletin line is built whole from its pieces before any of it is written. A text holds at
// most 32,767 bytes; a line that would be longer fails. The pieces are views, which must live
// until the line is written, and the bulletin file copies them once.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "base/failure.h"
#include "base/limits.h"
#include "base/padded_copy.h"

namespace tiding {

// A bulletin line of `length` bytes, made from line `item_line` of an item, would be longer than
// a text: it fails.
[[noreturn]] void LineTooLong(std::size_t length, std::size_t item_line, Address where);
inline void RequireTextLength(std::size_t length, std::size_t item_line, Address where) {
  if (length > kLongestText) LineTooLong(length, item_line, where);
}

// A piece of a line. A padded piece has kCopySlack bytes after it that can be read, and is copied
// sixteen bytes at a time; the others byte for byte.
struct LinePiece {
  LinePiece() = default;
  // NOLINTNEXTLINE(google-explicit-constructor): most pieces are plain texts
  LinePiece(std::string_view text) : Text(text) {}
  LinePiece(std::string_view text, bool padded) : Text(text), Padded(padded) {}
  std::string_view Text;
  bool Padded = false;
};

// A padded text as a piece of a line.
template <std::size_t Capacity>
LinePiece PieceOf(const PaddedText<Capacity>& text) {
  return {text.View(), true};
}

// The length of a line of these pieces.
template <typename... Pieces>
constexpr std::size_t LengthOf(const Pieces&... pieces) {
  return (pieces.Text.size() + ...);
}

}  // namespace tiding
