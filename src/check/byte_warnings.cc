/*
 * Judges a news file's bytes block by block and hands warnings to the sink as they are found. Pass
 * gives the bytes before the first 1Ah to the cursor, which splits them into runs for JudgeRun and
 * line ends for JudgeLineEnd; the bytes after it are only counted. End follows the last Pass and
 * gives the warnings that need the whole file.
 */
#include "check/byte_warnings.h"

#include <algorithm>
#include <string>

#include "check/shown_text.h"

namespace tiding::check {

void ByteWarnings::Pass(std::string_view bytes) {
  if (passed_ == 0) start_ = JudgeFileStart(bytes);
  passed_ += bytes.size();
  if (ended_) {
    after_end_of_file_byte_ += bytes.size();
    return;
  }
  // Without a 1Ah, find gives npos and the whole block is judged.
  std::size_t end = std::min(bytes.find('\x1a'), bytes.size());
  cursor_.Pass(
      bytes.substr(0, end), [this](std::string_view run, TextPosition at) { JudgeRun(run, at); },
      [this](LineEnd kind, TextPosition at) { JudgeLineEnd(kind, at); });
  if (end < bytes.size()) {
    end_of_file_byte_ = cursor_.Position();
    ended_ = true;
    // The 1Ah itself is not counted: in a block of 10 bytes with the 1Ah at index 4, this adds 5.
    after_end_of_file_byte_ += bytes.size() - end - 1;
  }
}

void ByteWarnings::JudgeRun(std::string_view run, TextPosition at) {
  for (std::size_t nul = run.find('\0'); nul != std::string_view::npos;
       nul = run.find('\0', nul + 1)) {
    last_nul_ = TextPosition{at.Line, at.Column + nul};
    // The position moves on with each NUL, but only the first on a line warns. The flag outlives
    // the block, so a line split between two blocks still warns once.
    if (!nul_on_line_) {
      Warning(*last_nul_, FindingCode::kNulByte, [] { return "a NUL byte, which Tiding drops"; });
    }
    nul_on_line_ = true;
  }
}

void ByteWarnings::JudgeLineEnd(LineEnd kind, TextPosition at) {
  nul_on_line_ = false;
  if (!line_end_seen_) {
    line_end_seen_ = true;
    first_line_end_lf_alone_ = kind == LineEnd::kLf;
  }
  switch (kind) {
    case LineEnd::kLf:
      Warning(at, FindingCode::kLfLineEnds, [] {
        return "this line ends in LF alone, which Tiding keeps as text: to Tiding it runs on "
               "into the next, though this checker counts them as an editor does; "
               "tiding-check --fix makes it CR LF";
      });
      return;
    case LineEnd::kCrLf:
      crlf_seen_ = true;
      return;
    case LineEnd::kCr:
      lone_crs_.push_back(at);
      return;
    case LineEnd::kNone:
      return;
  }
}

// Positions must be asked for in file order, as the CRs before `at` are dropped for good; one that
// stands at `at` stays in the queue.
bool ByteWarnings::LoneCrAt(TextPosition at) {
  while (!lone_crs_.empty() && lone_crs_.front() < at) lone_crs_.pop_front();
  return !lone_crs_.empty() && lone_crs_.front() == at;
}

void ByteWarnings::End() {
  // Each read that returns no bytes calls End, so it can come more than once; the warnings about
  // the whole are given only the first time.
  if (finished_) return;
  finished_ = true;
  cursor_.Finish([this](LineEnd kind, TextPosition at) { JudgeLineEnd(kind, at); });
  if (passed_ == 0) {
    Warning({1, 1}, FindingCode::kEmptyFile,
            [] { return "the file is empty; the bulletin will hold no news"; });
  }
  // A 1Ah that is the file's last byte cuts nothing off, so it gives no warning.
  if (end_of_file_byte_ && after_end_of_file_byte_ > 0) {
    Warning(*end_of_file_byte_, FindingCode::kEndOfFileByte, [this] {
      return "this Ctrl-Z byte (1Ah) ends the file for Tiding; the " +
             Number(after_end_of_file_byte_) + " bytes after it are never read";
    });
  }
}

}  // namespace tiding::check
