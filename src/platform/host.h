// Every service of the host that the program uses: files in the current directory, the standard
// streams and the screen, and the break keys. One implementation per host, chosen by the build;
// tests wrap it to inject faults.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/terminal.h"

namespace tiding::platform {

struct Opened {
  std::unique_ptr<File> file;  // empty when the open failed
  Fault fault;
};

class Host {
 public:
  virtual ~Host() = default;

  // Opens an existing file for reading only.
  std::unique_ptr<File> OpenForReading(std::string_view name, CallSite call = {});
  // Opens an existing file for writing only, leaving its bytes; a missing file is created empty,
  // closed and opened again.
  std::unique_ptr<File> OpenForWriting(std::string_view name, CallSite call = {});

  virtual Opened TryOpenForReading(std::string_view name) = 0;
  virtual Opened TryOpenForWriting(std::string_view name) = 0;

  // Whether each stream is the console rather than redirected, found once at start-up.
  virtual bool StandardInputIsConsole() = 0;
  virtual bool StandardOutputIsConsole() = 0;
  // Unbuffered. A write that fails is ignored: the console is only a report.
  virtual void WriteStandardOutput(std::string_view bytes) = 0;
  virtual Terminal& terminal() = 0;

  // From IgnoreBreakKeys to RestoreBreakKeys, Ctrl-C has no effect.
  virtual void IgnoreBreakKeys() = 0;
  virtual void RestoreBreakKeys() = 0;
};

// This machine's host.
std::unique_ptr<Host> MakeHost();

// The text that follows the program's name on the command line; no arguments give the empty text.
std::string ArgumentText(int argc, const char* const* argv);

}  // namespace tiding::platform
