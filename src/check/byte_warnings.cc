#include "check/byte_warnings.h"

#include <cstring>
#include <string>

#include "check/shown_text.h"

namespace tiding::check {
namespace {

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kTopBits = 0x8080808080808080;

// Whether any of eight bytes is below 20h (the test is exact for the word as a whole).
bool HasControlByte(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return ((word - kEachByte * 0x20) & ~word & kTopBits) != 0;
}

}  // namespace

void ByteWarnings::Pass(std::string_view bytes) {
  if (passed_ == 0) start_ = JudgeFileStart(bytes);
  passed_ += bytes.size();
  if (ended_) {
    after_end_of_file_byte_ += bytes.size();
    return;
  }
  const char* data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  while (at < size) {
    // Most bytes are printable, which only moves the column on: eight at a time.
    std::size_t run_end = at;
    while (run_end + 8 <= size && !HasControlByte(data + run_end)) run_end += 8;
    while (run_end < size && static_cast<unsigned char>(data[run_end]) >= 0x20) ++run_end;
    if (run_end > at && pending_cr_) {
      lone_crs_.push_back(*pending_cr_);
      pending_cr_.reset();
    }
    cursor_.PassWithinLine(run_end - at);
    at = run_end;
    if (at == size) break;
    char byte = data[at];
    if (byte == '\x1a') {
      end_of_file_byte_ = cursor_.Position();
      ended_ = true;
      after_end_of_file_byte_ += size - at - 1;
      return;
    }
    JudgeControl(byte, cursor_.Position());
    ++at;
  }
}

void ByteWarnings::JudgeControl(char byte, TextPosition at) {
  if (pending_cr_) {
    if (byte == '\n') {
      crlf_seen_ = true;
    } else {
      lone_crs_.push_back(*pending_cr_);
    }
    pending_cr_.reset();
  }
  if (!line_end_seen_ && (byte == '\n' || byte == '\r')) {
    line_end_seen_ = true;
    first_line_end_lf_alone_ = byte == '\n';
  }
  switch (byte) {
    case '\n':
      if (!cursor_.AfterCr()) {
        Warning(at, "lf-line-ends", [] {
          return "this line ends in LF alone, which Tiding keeps as text: to Tiding it runs on "
                 "into the next, though this checker counts them as an editor does; "
                 "tiding-check --fix makes it CR LF";
        });
      }
      cursor_.PassLineEnd(byte);
      nul_on_line_ = false;
      return;
    case '\r':
      pending_cr_ = at;
      cursor_.PassLineEnd(byte);
      nul_on_line_ = false;
      return;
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

bool ByteWarnings::LoneCrAt(TextPosition at) {
  while (!lone_crs_.empty() && lone_crs_.front() < at) lone_crs_.pop_front();
  return !lone_crs_.empty() && lone_crs_.front() == at;
}

void ByteWarnings::End() {
  if (finished_) return;
  finished_ = true;
  if (pending_cr_) lone_crs_.push_back(*pending_cr_);
  pending_cr_.reset();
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
