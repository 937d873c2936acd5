// Where text for the user goes, a piece at a time: a pager, standard output, a file.
#pragma once

#include <string_view>

namespace tiding::platform {

// Text for the user, given a piece at a time.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(std::string_view text) = 0;
  // After the last Write: ends the text and waits for its reader, a pager, to end.
  virtual void Finish() = 0;
};

// Of a stream of the host's (a descriptor, a handle): whether Finish closes it, so that a fault
// the file system reports only then is found too, as at the end of standard output.
enum class AtFinish { kStaysOpen, kCloses };
// Whether the stream's reader may go away: a pager's input, whose reader going away is its user
// quitting it.
enum class StreamReader { kStays, kMayQuit };

// What a pager's Write throws once its user has quit it: its reader has gone, and the rest of
// the text is not wanted. It is no failure: the program stops making the text at once and ends
// as it would at the text's end. The pager drops what is written after it, and its Finish
// waits for its end as ever.
class ReaderGone {};

}  // namespace tiding::platform
