// The bytes that the line rules of the news file concern. The reader states the rules
// (news_reader.cc); these are the bytes they name, for every part that must know them.
#pragma once

namespace tiding {

inline constexpr char kCarriageReturn = '\r';
inline constexpr char kLineFeed = '\n';
inline constexpr char kNul = '\0';
// Ctrl-Z. The file ends at the first one; nothing after it is read.
inline constexpr char kEndOfFileByte = '\x1a';

// Any other byte is text, stored as it is.
inline constexpr bool IsLineRuleByte(char byte) {
  return byte == kCarriageReturn || byte == kLineFeed || byte == kNul || byte == kEndOfFileByte;
}

}  // namespace tiding
