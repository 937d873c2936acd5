/*
 * Plays a bulletin's bytes onto a screen: colour codes, control sequences and control bytes become
 * calls on screen_, and other bytes are put as characters. Feed may be given pieces of any size;
 * bytes wait in held_ until enough follow them to tell what they begin, and Finish plays the rest.
 * A code that is not understood is reported to refusals_ with its line and column, which cursor_
 * works out from the bytes passed to it.
 */
#include "show/bulletin_parser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "bulletin/bulletin_codes.h"
#include "bulletin/wildcat_codes.h"

namespace tiding::show {
namespace {

constexpr char kEscape = kEscapeByte;
// What a sequence is, is told from this many bytes: a longer one is none.
constexpr std::size_t kLookAhead = 64;

}  // namespace

void BulletinParser::Feed(std::string_view bytes) {
  held_.append(bytes);
  Parse(false);
}

void BulletinParser::Finish() {
  Parse(true);
  screen_.Finish();
}

// Short of the end, a byte is played only when 64 are held from it on, so a code split between two
// calls of Feed is seen whole. Of 100 plain bytes, the first 37 are played and 63 wait.
void BulletinParser::Parse(bool at_end) {
  std::size_t at = 0;
  while (at < held_.size() && (at_end || held_.size() - at >= kLookAhead)) {
    char byte = held_[at];
    std::size_t taken = 0;
    if (byte == '@' && kind_ == BulletinKind::kWildcat) taken = AtCode(at);
    if (byte == kEscape) taken = Escape(at);
    // No code was recognised: this one byte is played by itself and what follows it is read
    // afresh, so the rest of a refused sequence shows as text.
    if (taken == 0) {
      if (byte == kEscape) Refuse(at, 1);
      if (static_cast<unsigned char>(byte) < 0x20 && byte != kEscape) {
        Control(byte);
      } else {
        screen_.Put(byte);
      }
      taken = 1;
    }
    at += taken;
  }
  // This must come before the erase, because the bytes not yet passed are still read from held_.
  PassTo(at);
  held_.erase(0, at);
  passed_ = 0;
}

// The view stops at 64 bytes even when more are held, so the result does not depend on how the
// text was split among calls of Feed.
std::size_t BulletinParser::LookAheadEnd(std::size_t at) const {
  return std::min(held_.size(), at + kLookAhead);
}

// Each byte must pass once and in order, or positions go wrong; passed_ marks how far in held_
// that has gone.
void BulletinParser::PassTo(std::size_t at) {
  cursor_.Pass(std::string_view(held_).substr(passed_, at - passed_));
  passed_ = at;
}

std::size_t BulletinParser::AtCode(std::size_t at) {
  std::optional<WildcatCode> code =
      WildcatCodeAt(std::string_view(held_).substr(at, LookAheadEnd(at) - at));
  // An "@" that begins no code is plain text and is not reported.
  if (!code) return 0;
  switch (code->Kind) {
    case WildcatCodeKind::kColour:
      screen_.SetColours(code->Foreground, code->Background);
      break;
    case WildcatCodeKind::kClear:
      screen_.Clear();
      break;
    case WildcatCodeKind::kWaitForEnter:
      break;  // the board waits for the caller's Enter here; nothing shows
    case WildcatCodeKind::kUnknown:
      Refuse(at, code->Length);
      // Reported here, but 0 makes Parse show the "@" as a character.
      return 0;
  }
  return code->Length;
}

std::size_t BulletinParser::Escape(std::size_t at) {
  std::optional<ControlSequence> sequence =
      ReadControlSequence(std::string_view(held_).substr(at, LookAheadEnd(at) - at));
  if (!sequence) return 0;
  const std::array<int, ControlSequence::kMostParameters>& parameters = sequence->Parameters;
  std::size_t parameter_count = sequence->ParameterCount;
  int first = parameters[0];
  // A missing or zero count moves by one: ESC [ A and ESC [ 0 A both go up one row.
  int count = sequence->Given ? std::max(first, 1) : 1;
  switch (sequence->Final) {
    case 'm':
      SelectGraphicRendition(parameters.data(), parameter_count);
      break;
    case 'A':
      screen_.MoveBy(-count, 0);
      break;
    case 'B':
      screen_.MoveBy(count, 0);
      break;
    case 'C':
      screen_.MoveBy(0, count);
      break;
    case 'D':
      screen_.MoveBy(0, -count);
      break;
    case 'H':
    case 'f':
      // Missing or zero places become 1: ESC [ 5 H goes to row 5, column 1.
      screen_.MoveTo(std::max(first, 1), parameter_count > 1 ? std::max(parameters[1], 1) : 1);
      break;
    case 'J':
      // The screen is left alone, and 0 has Parse report the sequence, as for a final byte not
      // listed here.
      if (first > 2) return 0;
      screen_.EraseInPage(first);
      break;
    case 'K':
      if (first > 2) return 0;
      screen_.EraseInRow(first);
      break;
    case 's':
      // One position is kept; a second save replaces it.
      saved_row_ = screen_.Row();
      saved_column_ = screen_.Column();
      break;
    case 'u':
      screen_.MoveTo(saved_row_, saved_column_);
      break;
    default:
      return 0;
  }
  return sequence->Length;
}

void BulletinParser::Control(char byte) {
  switch (byte) {
    case '\r':
      screen_.CarriageReturn();
      break;
    case '\n':
      screen_.LineFeed();
      break;
    case '\b':
      screen_.Backspace();
      break;
    case '\t':
      screen_.Tab();
      break;
    case '\a':
      break;  // a bell rings; nothing shows
    default:
      screen_.Put(byte);  // the PC shows a glyph for it
  }
}

// Parameters take effect from left to right on the kept state: 0;1;31 resets, turns bold on and
// sets foreground 1. The screen hears only the final result.
void BulletinParser::SelectGraphicRendition(const int* parameters, std::size_t count) {
  for (int parameter : std::span(parameters, count)) {
    if (parameter == 0) {
      ansi_foreground_ = 7;
      ansi_background_ = 0;
      bold_ = false;
      reverse_ = false;
    } else if (parameter == 1) {
      bold_ = true;
    } else if (parameter == 22) {
      bold_ = false;
    } else if (parameter == 7) {
      reverse_ = true;
    } else if (parameter == 27) {
      reverse_ = false;
    } else if (parameter >= 30 && parameter <= 37) {
      ansi_foreground_ = parameter - 30;
    } else if (parameter == 39) {
      ansi_foreground_ = 7;
    } else if (parameter >= 40 && parameter <= 47) {
      ansi_background_ = parameter - 40;
    } else if (parameter == 49) {
      ansi_background_ = 0;
    } else if (parameter >= 90 && parameter <= 97) {
      // The bright colours are the plain ones with bold on: 91 gives 91 - 90 = 1 and bold.
      ansi_foreground_ = parameter - 90;
      bold_ = true;
    }
    // Blinking, underlines and the rest change nothing on a PC's colours.
  }
  ApplyColours();
}

// The state stays as ANSI numbers and flags, and the pair is worked out anew each time, so that 27
// can undo a reverse. Bold brightens the foreground before the swap, so in reverse the bright
// colour is the background.
void BulletinParser::ApplyColours() {
  PcColour foreground = PcColourOfAnsi(ansi_foreground_, bold_);
  PcColour background = PcColourOfAnsi(ansi_background_, false);
  if (reverse_) std::swap(foreground, background);
  screen_.SetColours(foreground, background);
}

// The length counts only for "@" codes; for an escape the extent is found here.
void BulletinParser::Refuse(std::size_t at, std::size_t length) {
  std::size_t end = at + std::min(length, held_.size() - at);
  if (held_[at] == kEscape) end = EndOfEscape(at);
  // Passing the bytes before the code first makes the cursor's position that of the code itself.
  PassTo(at);
  refusals_.Refused(
      {cursor_.Position().Line, cursor_.Position().Column, held_.substr(at, end - at)});
}

std::size_t BulletinParser::EndOfEscape(std::size_t at) const {
  // For the report, the whole sequence: a string (ESC ] for a title or a hyperlink, ESC P and
  // the like) up to its BEL or ESC \, a control sequence (ESC [) up to its final byte, else
  // ESC and the byte after it; never more than a line's worth.
  constexpr std::size_t kLongestShown = 40;
  // Parse has at least 64 bytes from here on unless the text is ending, so the 40 shown do not
  // depend on later input.
  std::size_t limit = std::min(held_.size(), at + kLongestShown);
  // ESC is the last byte held: it is all there is to show.
  if (at + 1 >= limit) return limit;
  char kind = held_[at + 1];
  std::size_t end = at + 2;
  if (kind == ']' || kind == 'P' || kind == '_' || kind == '^' || kind == 'X') {
    while (end < limit && held_[end] != '\a' && held_[end] != kEscape) ++end;
    // The end mark is shown too: ESC ] 0;hi BEL is 7 bytes. An ESC without a backslash after it
    // begins something else and is left out.
    if (end < limit && held_[end] == '\a') ++end;
    if (end + 1 < limit && held_[end] == kEscape && held_[end + 1] == '\\') end += 2;
    return end;
  }
  if (kind == '[') {
    while (end < limit && !(held_[end] >= 0x40 && held_[end] <= 0x7E)) ++end;
    // One more takes in the final byte, as in the 4 bytes of ESC [ 3 J; the limit holds when none
    // was found.
    return std::min(end + 1, limit);
  }
  return end;
}

}  // namespace tiding::show
