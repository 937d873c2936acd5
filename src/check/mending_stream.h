// The news file's bytes mended as --fix mends them, as they are read, a block at a time: the file's
// first bytes tell its character set, UTF-16 is decoded, the text is cut into the lines an editor
// shows and each is mended (NewsMender); the bytes from the first 1Ah on, which tiding never reads,
// pass as they are. Nothing is held but a line and the blank lines held back after an end mark.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/editor_lines.h"
#include "check/encodings.h"
#include "check/line_mending.h"
#include "check/unicode_text.h"

namespace tiding::check {

class MendingStream {
 public:
  // Each editor line of the text as it was, before it is mended: for --diff.
  using SourceLine = std::function<void(std::string_view text, LineEnd end)>;

  explicit MendingStream(bool from_windows_1252, SourceLine source_line = {})
      : from_windows_1252_(from_windows_1252), source_line_(std::move(source_line)) {}

  // The next bytes of the file. Appends the mended bytes they complete to `mended`, and what
  // was changed to `fixes`.
  void Feed(std::string_view bytes, std::string& mended, std::vector<Fix>& fixes);
  // The end of the file.
  void Finish(std::string& mended, std::vector<Fix>& fixes);
  // Whether the file is UTF-16, whose lines the source lines give as UTF-8.
  bool DecodesUtf16() const { return utf16_.has_value(); }

 private:
  void Lines(std::string_view text, std::string& mended, std::vector<Fix>& fixes);
  void EndLines(std::string& mended, std::vector<Fix>& fixes);

  bool from_windows_1252_;
  SourceLine source_line_;
  std::optional<NewsMender> mender_;  // once the file's start is judged
  std::optional<Utf16Decoder> utf16_;
  EditorLines lines_;
  std::string decoded_;
  bool past_text_ = false;  // at the first 1Ah, or Finish
};

}  // namespace tiding::check
