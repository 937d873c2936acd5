// The warnings about the bytes of a news file: line ends, control bytes, its end. They are judged
// from the bytes themselves, as they are read, a block at a time: nothing of the file is kept but
// its first bytes' verdict and the CRs alone not yet passed by the item being read. Only the bytes
// before the first 1Ah are judged, as Tiding reads no further; those after it are counted. The
// character set of each line is judged with its item (encodings), from the file start judged here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "base/text_positions.h"
#include "check/encodings.h"
#include "check/finding.h"

namespace tiding::check {

class ByteWarnings {
 public:
  explicit ByteWarnings(FindingSink& sink) : sink_(sink) {}

  // The next bytes of the file, as they are read. The first bytes passed are the file's start.
  void Pass(std::string_view bytes);
  // The file has no more bytes: the warnings about the whole.
  void End();

  // Where the bytes judged end, at the first 1Ah or the file's end.
  TextPosition Position() const { return cursor_.Position(); }
  // Where the last NUL byte judged stands, if there was one.
  std::optional<TextPosition> LastNulByte() const { return last_nul_; }
  // What the file's first bytes say of its character set.
  const FileStart& Start() const { return start_; }
  // Whether a CR LF line end was judged.
  bool CrLfSeen() const { return crlf_seen_; }
  // Whether the first line end judged is an LF alone.
  bool FirstLineEndIsLfAlone() const { return first_line_end_lf_alone_; }
  // Whether a CR alone ends a line at `at`; the CRs alone before it are let go.
  bool LoneCrAt(TextPosition at);

 private:
  void JudgeRun(std::string_view run, TextPosition at);
  void JudgeLineEnd(LineEnd kind, TextPosition at);
  template <typename Message>
  void Warning(TextPosition at, FindingCode code, Message&& message) {
    sink_.Warn(at, code, message);
  }

  FindingSink& sink_;
  TextCursor cursor_;
  FileStart start_;
  bool ended_ = false;     // at the first 1Ah
  bool finished_ = false;  // End was called
  std::uint64_t passed_ = 0;
  std::optional<TextPosition> end_of_file_byte_;
  std::uint64_t after_end_of_file_byte_ = 0;
  std::optional<TextPosition> last_nul_;
  std::deque<TextPosition> lone_crs_;  // ahead of the item being checked
  bool crlf_seen_ = false;
  bool line_end_seen_ = false;
  bool first_line_end_lf_alone_ = false;
  bool nul_on_line_ = false;  // a line full of NUL bytes is one finding
};

}  // namespace tiding::check
