// Every service of the host that the program uses: files in the current directory, the command
// line, the standard streams and the screen, pauses, and the break keys. One implementation per
// host, chosen by the build; tests replace or wrap it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/terminal.h"

namespace tiding::platform {

struct Opened {
  std::unique_ptr<File> OpenFile;  // empty when the open failed
  Fault Reason;
};

class Host {
 public:
  virtual ~Host() = default;

  // Opens an existing file for reading only.
  std::unique_ptr<File> OpenForReading(std::string_view name, Address where);
  // Opens an existing file for writing only, leaving its bytes; a missing file is created empty,
  // closed and opened again. A name that appears in between is never replaced or followed.
  std::unique_ptr<File> OpenForWriting(std::string_view name, Address where);

  virtual Opened TryOpenForReading(std::string_view name) = 0;
  virtual Opened TryOpenForWriting(std::string_view name) = 0;

  // The words that follow the program's name on the command line, in order.
  virtual std::vector<std::string> Arguments() = 0;

  // Whether each stream is the console rather than redirected, found once at start-up.
  virtual bool StandardInputIsConsole() = 0;
  virtual bool StandardOutputIsConsole() = 0;
  // Unbuffered, byte for byte. A write that fails is ignored: the console is only a report.
  virtual void WriteStandardOutput(std::string_view bytes) = 0;
  virtual void WriteStandardError(std::string_view bytes) = 0;
  // Whether standard output is a terminal that shows SGR colour sequences; on a host whose
  // console must be asked to, asking is part of the answer.
  virtual bool StandardOutputShowsColour() = 0;
  // A variable of the process's environment, in UTF-8; none when it is not set.
  virtual std::optional<std::string> EnvironmentVariable(std::string_view name) = 0;
  virtual Terminal& Screen() = 0;

  virtual void Pause(std::chrono::milliseconds length) = 0;

  // Runs a command of the user's (a pager, from their environment) with the system's shell, the
  // text as its standard input, and waits for its end. False when it could not be run.
  virtual bool RunWithInput(std::string_view command, std::string_view text) = 0;

  // From IgnoreBreakKeys to RestoreBreakKeys, Ctrl-C and Ctrl-Break have no effect.
  virtual void IgnoreBreakKeys() = 0;
  virtual void RestoreBreakKeys() = 0;
};

// This machine's host, for a process started with these arguments. It is made once, on the first
// call, in memory it holds from the start.
Host& SystemHost(int argc, const char* const* argv);

}  // namespace tiding::platform
