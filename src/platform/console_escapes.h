// The escapes of the companions' own text, read in one place: the console's text and its pager
// read them so. They are the program's own SGR sequences, ESC [, parameter bytes and a final
// byte; a bulletin's ANSI (bulletin/bulletin_codes.h), which the callers' terminals read, may
// hold more than the companions ever write, and is read apart.
#pragma once

#include <cstdint>

namespace tiding::platform {

class ConsoleEscapes {
 public:
  // What a byte of the text is.
  enum class Byte : std::uint8_t {
    kText,        // shows, or acts as a control
    kEscape,      // an ESC, which starts a sequence
    kIntroducer,  // the [ after it
    kParameter,   // a parameter or intermediate byte of a control sequence
    kFinal,       // its final byte, which ends it
  };

  // After an ESC, a byte other than [ is no sequence, and a byte that cannot stand in a control
  // sequence ends it: either is text again, as are the bytes after it.
  Byte Take(unsigned char byte) {
    switch (state_) {
      case State::kText:
        break;
      case State::kEscape:
        state_ = State::kText;
        if (byte != '[') break;
        state_ = State::kControlSequence;
        return Byte::kIntroducer;
      case State::kControlSequence:
        if (byte >= 0x40 && byte <= 0x7E) {
          state_ = State::kText;
          return Byte::kFinal;
        }
        if (byte >= 0x20 && byte <= 0x3F) return Byte::kParameter;
        state_ = State::kText;
        break;
    }
    if (byte != 0x1B) return Byte::kText;
    state_ = State::kEscape;
    return Byte::kEscape;
  }
  // Whether the next byte goes on a sequence.
  bool InSequence() const { return state_ != State::kText; }

 private:
  enum class State : std::uint8_t { kText, kEscape, kControlSequence };
  State state_ = State::kText;
};

}  // namespace tiding::platform
