// Every service of the host that the program uses: files in the current directory, the command
// line, the standard streams and the screen, pauses, a pager, and the break keys. One
// implementation per host, chosen by the build; tests replace or wrap it.
#pragma once

#include <chrono>
#include <cstdint>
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

// Why a file is not to be replaced, beyond a fault of the host: what is refused, and what the
// companions need to say why.
enum class Refusal : std::uint8_t {
  kNone,
  kLinkLoop,           // the links of the name lead round in a loop
  kFolder,             // Name is a folder where a file is expected
  kNotAFile,           // a FIFO, a device or a socket, as Kind says
  kPlantedLink,        // the link Name, of Owner, who is neither the running user nor the file's
  kSetId,              // a setuid or setgid file, as Kind says
  kSecurityAttribute,  // the file carries the attribute Kind, which is never copied
  kOwnerNotGiven,      // the running user cannot give a new file the owner and group Owner:
                       // not User, or, User empty, the owner but no member of the group Kind
  kAttributeNotKept,   // the new file could not be given the attribute Kind
  kManyNames,          // the file has Names names, and the others would keep the old text
  kInUse,              // another run is replacing it
  kNameTooLong,        // Name is longer than its folder takes
};

struct Refused {
  Refusal Reason = Refusal::kNone;
  std::string Name{};   // the link or the folder concerned
  std::string Owner{};  // "user:group" of the file, or the owner of the link
  std::string User{};   // the owner's user alone
  std::string Kind{};   // "setuid", "a FIFO", "security.capability", ...
  std::uint64_t Names = 0;
};

struct LookedUp {
  std::string Path;  // the file itself: every link on the way followed
  FileStamp Stamp;
  Fault Reason;  // kAccessRefused where the replacement is refused
  Refused Refusal{};
  bool ThroughLink = false;  // the name is a link, or leads through one, to Path
};

struct Temporary {
  std::unique_ptr<File> OpenFile;  // empty when the creation failed
  std::string Name{};
  Fault Reason;  // kAccessRefused where the new file could not be made like the original
  Refused Refusal{};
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

  // From HoldInterruptions to ReleaseInterruptions, a signal that would end the process (SIGINT,
  // SIGTERM, SIGHUP; on Windows Ctrl-C, Ctrl-Break and closing the console) only marks that it
  // came, for the work under way to unwind and clean up first. ReleaseInterruptions then ends
  // the process as that signal would have, should one have come: its status is the signal's.
  virtual void HoldInterruptions() = 0;
  virtual bool Interrupted() = 0;
  virtual void ReleaseInterruptions() = 0;

  // Replacing a file in one step. ReplaceFileContents (replace_file.h) puts these together.
  // The file that a name stands for, and its stamp now. Refused: a folder, a FIFO, a device or
  // a socket; a loop of links, or a link on the way that neither the running user nor the
  // file's owner owns; a setuid or setgid file, and one that carries an attribute that is never
  // copied. Each link and the file are looked at through descriptors, and nothing is opened in
  // a way that could wait.
  virtual LookedUp TryLookUp(std::string_view name) = 0;
  // Opens the looked-up file at `path` and holds it against another run that replaces it,
  // until the file is closed; kLockedOrShared while another holds it. Others may still read it.
  virtual Opened TryHold(std::string_view path) = 0;
  // A new file in the directory of `beside`, under a name that no file had: created exclusively
  // and readable by its creator alone, open for writing, then given the owner, group,
  // permissions, access list and other attributes of `beside`, which has the stamp `like`; a
  // new file's permissions, for the stamp of no file. Refused where the running user cannot
  // give it one of them.
  virtual Temporary TryCreateTemporaryBeside(std::string_view beside, const FileStamp& like) = 0;
  // Puts the file `replacement` in the place of `original` in one step, so that the name
  // `original` never stands for nothing; afterwards the name `replacement` is gone. Unless
  // `backup` is empty, the original is kept under that name, in the place of any file there,
  // once the replacement is in place. The original is checked against `expected` as it leaves
  // its place: a change found leaves it there, kChangedWhileRead. On a failure both files are
  // as they were, and any older backup too.
  virtual Fault TryReplace(std::string_view replacement, std::string_view original,
                           std::string_view backup, const FileStamp& expected) = 0;
  // Gives the file `replacement` the name `name`, which no file had when it was looked up, in one
  // step; afterwards the name `replacement` is gone. Should a file or a link have the name by
  // then, it is left alone, and the name is no longer as it was looked up: kChangedWhileRead.
  virtual Fault TryPlaceNew(std::string_view replacement, std::string_view name) = 0;
  // The name as a string: on a host whose calls take it so, removing a file allocates nothing,
  // and a temporary file goes even when memory has run out.
  virtual Fault TryRemove(const std::string& name) = 0;
};

// A name beside `path`, in its directory, for a file of this program's own, hidden where a
// leading dot hides a name: ".TIDING.TXT.4711-0.new" for attempt 0 of process 4711. A long name
// gets a short one, ".tiding.4711-0.new", so that the file system takes it.
std::string NameBeside(std::string_view path, std::string_view ending, unsigned long process,
                       int attempt);

// This machine's host, for a process started with these arguments. It is made once, on the first
// call, in memory it holds from the start.
Host& SystemHost(int argc, const char* const* argv);

}  // namespace tiding::platform
