// Every service of the host that the program uses: files in the current directory, the command
// line, the standard streams and the screen, pauses, a pager, and the break keys. One
// implementation per host, chosen by the build; tests replace or wrap it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/terminal.h"
#include "platform/text_sink.h"

namespace tiding::platform {

struct Opened {
  std::unique_ptr<File> OpenFile;  // empty when the open failed
  Fault Reason;
};

struct LookedUp {
  std::string Path;  // the file itself: every link on the way followed
  FileStamp Stamp;
  Fault Reason;
};

struct Temporary {
  std::unique_ptr<File> OpenFile;  // empty when the creation failed
  std::string Name;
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
  // Standard input as a file for reading, from the bytes it has not given yet: a pipe, a file
  // or the console. It reads once; it has no stamp where it is not a file.
  virtual Opened TryOpenStandardInput() = 0;

  // The words that follow the program's name on the command line, in order.
  virtual std::vector<std::string> Arguments() = 0;

  // Whether each stream is the console rather than redirected, found once at start-up.
  virtual bool StandardInputIsConsole() = 0;
  virtual bool StandardOutputIsConsole() = 0;
  // Unbuffered, byte for byte. A write that fails is ignored: the console is only a report.
  virtual void WriteStandardOutput(std::string_view bytes) = 0;
  virtual void WriteStandardError(std::string_view bytes) = 0;
  // Whether standard output is a terminal that shows the colours of SGR sequences, as it stands
  // or as the companions' text (StandardOutputText) shows them there.
  virtual bool StandardOutputShowsColour() = 0;
  // The companions' standard output and standard error: UTF-8 text, with SGR sequences of the
  // program's own for its colours. On a console it shows as the console shows its characters
  // and colours, whatever its code page; redirected, it is written as it is. Every write is
  // checked: one that fails throws an OutputFailure. Standard output is finished at the end.
  virtual TextSink& StandardOutputText() = 0;
  virtual TextSink& StandardErrorText() = 0;
  // On a host whose text files are not UTF-8 (Windows: the console's code page, CR LF line
  // ends), the companions' text for a file, a pipe or a pager is written in the host's form:
  // WriteTextInUtf8 keeps it UTF-8 from now on, as --utf-8 asks, and WriteStandardOutputAsIs
  // passes standard output's bytes as they are from now on, for output that tools read (JSON, a
  // web page, a diff). A console shows the text as ever.
  virtual void WriteTextInUtf8() = 0;
  virtual void WriteStandardOutputAsIs() = 0;
  // A variable of the process's environment, in UTF-8; none when it is not set.
  virtual std::optional<std::string> EnvironmentVariable(std::string_view name) = 0;
  virtual Terminal& Screen() = 0;
  // At a companion's end: where its console is its own, one that closes with it (started from
  // Explorer: the console's only process, standard input and output that console, its window
  // visible), says "Press any key to close this window." and waits for a key, so that its text
  // can be read. Elsewhere, in a command prompt, a batch file or a hidden console, nothing.
  virtual void WaitBeforeClosing() = 0;

  virtual void Pause(std::chrono::milliseconds length) = 0;

  // A pager for text taller than the screen: the user's command, from PAGER or the usual one
  // where PAGER is unset, run with the system's shell, the text written to the sink streamed to
  // its standard input as it comes. A host with a pager of its own (the Windows console) uses
  // that one where PAGER is unset. None when no pager can be started. Where LESS is unset, the
  // pager's environment has LESS=R, so that less shows the text's colours, as git sets LESS for
  // its pager. Finish waits for its end, and fails with an OutputFailure when the pager did not
  // show the text; a write after its user quit it throws ReaderGone. On a host whose text files
  // are not UTF-8, a command's pager gets the text in the host's form, and its SGR sequences only
  // when `keep_colours`, as --color=always asks: the host's own pagers show none.
  virtual std::unique_ptr<TextSink> StartPager(std::string_view command, bool keep_colours) = 0;

  // From IgnoreBreakKeys to RestoreBreakKeys, Ctrl-C and Ctrl-Break have no effect.
  virtual void IgnoreBreakKeys() = 0;
  virtual void RestoreBreakKeys() = 0;

  // Replacing a file in one step. ReplaceFileContents (replace_file.h) puts these together.
  // The file that a name stands for, and its stamp now. A directory or a device is no file to
  // replace: access is refused.
  virtual LookedUp TryLookUp(std::string_view name) = 0;
  // A new file in the directory of `beside`, under a name that no file had: created exclusively,
  // open for writing, with the permissions of the stamp; with those a new file gets, for the
  // stamp of no file.
  virtual Temporary TryCreateTemporaryBeside(std::string_view beside, const FileStamp& like) = 0;
  // Puts the file `replacement` in the place of `original` in one step, so that the name
  // `original` never stands for nothing; afterwards the name `replacement` is gone. Unless
  // `backup` is empty, the original is kept under that name, in the place of any file there.
  // On a failure both files are as they were; a backup may have been made.
  virtual Fault TryReplace(std::string_view replacement, std::string_view original,
                           std::string_view backup) = 0;
  // Gives the file `replacement` the name `name`, which no file had when it was looked up, in one
  // step; afterwards the name `replacement` is gone. Should a file or a link have the name by
  // then, it is left alone, and the name is no longer as it was looked up: kChangedWhileRead.
  virtual Fault TryPlaceNew(std::string_view replacement, std::string_view name) = 0;
  // The name as a string: on a host whose calls take it so, removing a file allocates nothing,
  // and a temporary file goes even when memory has run out.
  virtual Fault TryRemove(const std::string& name) = 0;
};

// A name beside `path`, in its directory, for a file of this program's own, hidden where a
// leading dot hides a name: ".TIDING.TXT.4711-0.new" for attempt 0 of process 4711.
std::string NameBeside(std::string_view path, std::string_view ending, unsigned long process,
                       int attempt);

// This machine's host, for a process started with these arguments. It is made once, on the first
// call, in memory it holds from the start.
Host& SystemHost(int argc, const char* const* argv);

}  // namespace tiding::platform
