#include "check/byte_warnings.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/visible_text.h"
#include "check/shown_text.h"

namespace tiding::check {
namespace {

// What an editor that saves UTF-8 writes for a board's text: accented letters, dashes, quotes,
// the euro sign, arrows, box characters. Code page 437 text makes valid UTF-8 too, now and then
// (the bytes of "═╗" are U+037B), but seldom one of these.
bool IsLikelyText(char32_t point) {
  return (point >= 0xA0 && point <= 0x24F) || (point >= 0x2000 && point <= 0x20CF) ||
         (point >= 0x2100 && point <= 0x21FF) || (point >= 0x2500 && point <= 0x25FF);
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kTopBits = 0x8080808080808080;
// A character needs at most this many bytes to be told UTF-8 or not.
constexpr std::size_t kLongestSequence = 4;

// Whether any of eight bytes is below 20h (the test is exact for the word as a whole), or has its
// top bit in `top_bits`.
bool HasByteToJudge(const char* bytes, std::uint64_t top_bits) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return (((word - kEachByte * 0x20) & ~word & kTopBits) | (word & top_bits)) != 0;
}

}  // namespace

void ByteWarnings::Pass(std::string_view bytes) {
  passed_ += bytes.size();
  if (ended_) {
    after_end_of_file_byte_ += bytes.size();
    return;
  }
  std::size_t from_block = 0;
  if (carried_length_ > 0) {
    // The carried bytes with the first of these make a character, or show that they make none.
    std::array<char, 2 * kLongestSequence> joined{};
    std::copy_n(carried_.begin(), carried_length_, joined.begin());
    std::size_t taken = std::min(bytes.size(), kLongestSequence);
    std::copy_n(bytes.begin(), taken, joined.begin() + carried_length_);
    std::size_t length = carried_length_ + taken;
    std::size_t judged = Judge({joined.data(), length}, false);
    if (ended_) {
      after_end_of_file_byte_ += length - judged + bytes.size() - taken;
      carried_length_ = 0;
      return;
    }
    if (judged < carried_length_) {  // a block too short to tell: carried on
      std::copy(joined.begin() + judged, joined.begin() + length, carried_.begin());
      carried_length_ = length - judged;
      return;
    }
    from_block = judged - carried_length_;
    carried_length_ = 0;
  }
  std::string_view rest = bytes.substr(from_block);
  std::size_t judged = Judge(rest, false);
  if (ended_) {
    after_end_of_file_byte_ += rest.size() - judged;
  } else if (judged < rest.size()) {
    carried_length_ = rest.size() - judged;
    std::copy(rest.begin() + judged, rest.end(), carried_.begin());
  }
}

std::size_t ByteWarnings::Judge(std::string_view bytes, bool final) {
  const char* data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  while (at < size) {
    // Most bytes are printable ASCII, which only moves the column on: eight at a time. Once the
    // file is not UTF-8, bytes above 7Fh are no more to judge than those.
    std::uint64_t top_bits = utf8_ == Utf8Judgement::kNotUtf8 ? 0 : kTopBits;
    auto plain = [&](char byte) {
      auto code = static_cast<unsigned char>(byte);
      return code >= 0x20 && (code < 0x80 || top_bits == 0);
    };
    std::size_t run_end = at;
    while (run_end + 8 <= size && !HasByteToJudge(data + run_end, top_bits)) run_end += 8;
    while (run_end < size && plain(data[run_end])) ++run_end;
    cursor_.PassWithinLine(run_end - at);
    at = run_end;
    if (at == size) break;

    char byte = data[at];
    TextPosition position = cursor_.Position();
    if (static_cast<unsigned char>(byte) >= 0x80) {
      std::size_t length = JudgeHighByte(bytes.substr(at), position, final);
      if (length == 0) return at;
      cursor_.PassWithinLine(length);
      at += length;
    } else if (byte == '\x1a') {
      end_of_file_byte_ = position;
      ended_ = true;
      return at + 1;
    } else {
      JudgeControl(byte, position);
      ++at;
    }
  }
  return at;
}

void ByteWarnings::JudgeControl(char byte, TextPosition at) {
  switch (byte) {
    case '\n':
      if (!cursor_.AfterCr()) {
        Warning(at, "lf-line-ends", [] {
          return "this line ends in LF alone, which Tiding keeps as text: to Tiding it runs on "
                 "into the next, though this checker counts them as an editor does; convert the "
                 "file with sed 's/$/\\r/' or unix2dos";
        });
      }
      [[fallthrough]];
    case '\r':
      cursor_.PassLineEnd(byte);
      tab_on_line_ = nul_on_line_ = utf8_on_line_ = false;
      first_sequence_.reset();
      return;
    case '\t':
      if (!tab_on_line_) {
        Warning(at, "tab",
                [] { return "a tab, which every terminal shows differently; use blanks"; });
      }
      tab_on_line_ = true;
      break;
    case '\0':
      last_nul_ = at;
      if (!nul_on_line_) Warning(at, "nul-byte", [] { return "a NUL byte, which Tiding drops"; });
      nul_on_line_ = true;
      break;
    default:
      break;
  }
  cursor_.PassWithinLine(1);
}

std::size_t ByteWarnings::JudgeHighByte(std::string_view bytes, TextPosition at, bool final) {
  std::size_t length = Utf8SequenceAt(bytes, 0);
  if (length == 0 && bytes.size() < kLongestSequence && !final) return 0;
  if (length == 0) {
    utf8_ = Utf8Judgement::kNotUtf8;
    first_sequence_.reset();
    return 1;
  }
  Utf8Sequence(bytes.substr(0, length), at);
  return length;
}

void ByteWarnings::Utf8Sequence(std::string_view sequence, TextPosition at) {
  if (utf8_ == Utf8Judgement::kUndecided) {
    if (!IsLikelyText(CodePointOf(sequence))) {
      if (!first_sequence_) {
        first_sequence_ = Sequence{at, {}, sequence.size()};
        std::copy(sequence.begin(), sequence.end(), first_sequence_->Bytes.begin());
      }
      return;
    }
    utf8_ = Utf8Judgement::kUtf8;
    if (first_sequence_) {
      // The line's first sequence is the one to show.
      at = first_sequence_->At;
      sequence = {first_sequence_->Bytes.data(), first_sequence_->Length};
    }
  }
  if (utf8_on_line_) return;
  utf8_on_line_ = true;
  Warning(at, "utf-8", [sequence] {
    return "UTF-8 text: \"" + EscapeControls(sequence) + "\" shows on the board as " +
           Quoted(sequence) + "; convert the file with iconv -f UTF-8 -t CP437";
  });
}

void ByteWarnings::End() {
  if (finished_) return;
  finished_ = true;
  if (carried_length_ > 0) {
    Judge({carried_.data(), carried_length_}, true);
    carried_length_ = 0;
  }
  if (passed_ == 0) {
    Warning({1, 1}, "empty-file",
            [] { return "the file is empty; the bulletin will hold no news"; });
  }
  if (end_of_file_byte_ && after_end_of_file_byte_ > 0) {
    Warning(*end_of_file_byte_, "end-of-file-byte", [this] {
      return "this Ctrl-Z byte (1Ah) ends the file for Tiding; the " +
             Number(after_end_of_file_byte_) + " bytes after it are never read";
    });
  }
}

}  // namespace tiding::check
