// The news file's bytes mended as --fix mends them, as they are read, a block at a time: the file's
// first bytes tell its character set, UTF-16 is decoded, the text is cut into the lines an editor
// shows and each is mended (NewsMender); the bytes from the first 1Ah on, which tiding never reads,
// pass as they are.
//
// The mends of an item of the file, as tiding reads it, are held until its end-mark line and
// tried there: where tiding would convert the item as it is in a style, but not once mended, the
// item keeps its bytes, so that the mended file gives every bulletin at least as many whole items.
// Nothing is held but an item, and the blank lines held back after an end mark.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bulletin/bulletin_style.h"
#include "check/editor_lines.h"
#include "check/encodings.h"
#include "check/line_mending.h"
#include "check/unicode_text.h"
#include "platform/host.h"

namespace tiding::check {

// What the mends are judged by.
struct MendPlan {
  TextFrom From = TextFrom::kJudged;
  bool Utf8Throughout = false;  // of a file of bytes (Utf8Survey)
  std::span<const BulletinStyle* const> Styles;
  // For each style, the editor line where tiding stops on the file as it is; none where it
  // writes the whole bulletin.
  std::vector<std::optional<std::uint64_t>> StopLines;
  // For each style, the items tiding writes whole from the file as it is: for a file saved as
  // UTF-16, which is written anew whole or not at all.
  std::vector<std::size_t> WholeItems;
};

// Hears what the stream makes, in the order of the file.
class MendSink {
 public:
  // The next bytes of the file, and what --fix writes for them. Together they are the whole file
  // and the whole mended file. A line of the file comes whole, or as a part up to a 1Ah and the
  // rest after it.
  virtual void Line(std::string_view source, std::string_view written) = 0;
  virtual void Fixed(const Fix& fix) = 0;
  // An item's mends dropped, at the line that says why.
  virtual void NotMended(std::uint64_t line, const std::string& why) = 0;

 protected:
  ~MendSink() = default;
};

// What tiding writes of a news file in each style, with the bulletins going nowhere: the items it
// writes whole, and whether it writes them all.
struct WrittenWhole {
  std::size_t Items = 0;
  bool All = true;
};
std::vector<WrittenWhole> WriteToNowhere(platform::Host& host, std::string_view name,
                                         std::span<const BulletinStyle* const> styles);

// Why the mended file must not take the file's place, though its items are whole: it gives fewer
// of them, or a second --fix would read it otherwise than it was written.
enum class RefusalReason {
  kNone,
  kFewerWholeItems,   // a file saved as UTF-16 that gives fewer whole items in a style
  kReadsAsUtf16,      // its first bytes would read as UTF-16
  kReadsAsUtf8,       // a file of bytes that would be UTF-8 throughout once mended, with
                      // sequences in doubt that a second --fix would then read as UTF-8
  kUtf16ReadsAsUtf8,  // a file saved as UTF-16 with a line that would then read as UTF-8
};

struct MendRefusal {
  RefusalReason Why = RefusalReason::kNone;
  std::uint64_t Line = 0;  // the line of kUtf16ReadsAsUtf8
};

class MendingStream {
 public:
  // `host` serves the trial of each item's mends: its files are in memory.
  MendingStream(platform::Host& host, const MendPlan& plan, MendSink& sink);
  ~MendingStream();
  MendingStream(const MendingStream&) = delete;
  MendingStream& operator=(const MendingStream&) = delete;

  // The next bytes of the file.
  void Feed(std::string_view bytes);
  // The end of the file.
  void Finish();
  // Whether anything written differs from the file: for a file saved as UTF-16, always.
  bool Changed() const { return changed_; }
  // Whether the mended file may take the file's place, and why not. Known at the end.
  MendRefusal Refusal() const;

 private:
  class Items;
  class Utf16Items;

  void Text(std::string_view text);
  void Lines(std::string_view text);
  void EndLines();
  void Pass(std::string_view source, std::string_view written);

  platform::Host& host_;
  const MendPlan& plan_;
  MendSink& sink_;
  std::optional<NewsMender> mender_;  // once the file's start is judged
  std::optional<Utf16Decoder> utf16_;
  std::unique_ptr<Items> items_;
  std::unique_ptr<Utf16Items> utf16_items_;
  EditorLines lines_;
  std::string decoded_;
  std::string opening_;  // the first kFileStartBytes written, as a second --fix judges them
  // What was written, for a file of bytes that is not UTF-8 throughout: whether it would be.
  std::optional<Utf8Survey> written_survey_;
  std::uint64_t utf8_again_line_ = 0;  // the first line of UTF-16 a second --fix would write anew
  bool past_text_ = false;             // at the first 1Ah, or Finish
  bool changed_ = false;
};

}  // namespace tiding::check
