/*
 * Draws on a terminal by writing escape sequences to one descriptor, and takes single keys from
 * standard input. The constructor settles the descriptor and whether characters go out as UTF-8;
 * the drawing operations then build their bytes in fixed arrays and send them through Draw, which
 * does nothing without a screen. Waiting for a key changes the keyboard's mode for a while, and
 * the saved mode is shared with a signal handler that can put it back.
 */
#include "platform/terminal_posix.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <csignal>
#include <cstring>

#include "base/cp437.h"
#include "base/limits.h"
#include "platform/posix_write.h"

namespace tiding::platform {
namespace {

constexpr ScreenSize kUsualScreen{kScreenRows, kScreenColumns};

// A control sequence gathered in place: the terminal allocates nothing.
class Sequence {
 public:
  Sequence& operator<<(std::string_view text) {
    for (char byte : text) {
      // Text beyond the room is dropped. MoveCursor needs 26 bytes at most, even with two numbers
      // of eleven characters.
      if (size_ < bytes_.size()) bytes_[size_++] = byte;
    }
    return *this;
  }
  Sequence& operator<<(int number) {
    auto [end, error] = std::to_chars(bytes_.data() + size_, bytes_.data() + bytes_.size(), number);
    // A number that does not fit is left out whole, as size_ stays where it was.
    if (error == std::errc()) size_ = static_cast<std::size_t>(end - bytes_.data());
    return *this;
  }
  std::string_view View() const { return {bytes_.data(), size_}; }

 private:
  std::array<char, 48> bytes_{};
  std::size_t size_ = 0;
};

bool LocaleSpeaksUtf8() {
  // The current setting is copied to put it back: the text setlocale returns may not survive.
  std::array<char, 256> previous{};
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Given up before anything changes, since a name too long to copy could not be put back.
  if (current == nullptr || std::strlen(current) >= previous.size()) return false;
  std::size_t length = std::strlen(current);
  std::memcpy(previous.data(), current, length + 1);
  // nl_langinfo tells of the locale in force, so the environment's has to be set first.
  bool utf8 =
      std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, previous.data());
  return utf8;
}

// The keyboard's mode while a key is awaited, and how to put it back should a signal end the
// process during the wait.
struct termios saved_keyboard_mode;

extern "C" void RestoreKeyboardAndDie(int signal_number) {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_keyboard_mode);
  // With the default action back, the signal raised again ends the process, and its parent sees
  // which signal it was.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

int OpenScreen(bool standard_output_is_terminal) {
  if (standard_output_is_terminal) return STDOUT_FILENO;
  // With output redirected, the controlling terminal is still drawn on. Programs started later do
  // not inherit the descriptor; -1 means no screen.
  return ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

// The other two initialisers read screen_, so the class must declare it before them.
PosixTerminal::PosixTerminal(bool standard_output_is_terminal)
    : screen_(OpenScreen(standard_output_is_terminal)),
      owns_screen_(!standard_output_is_terminal && screen_ >= 0),
      utf8_(screen_ >= 0 && LocaleSpeaksUtf8()) {}

PosixTerminal::~PosixTerminal() {
  if (owns_screen_) ::close(screen_);
}

ScreenSize PosixTerminal::Size() {
  struct winsize size {};
  // A terminal may report 0 rows or columns when it does not know its size.
  if (screen_ < 0 || ::ioctl(screen_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 ||
      size.ws_col == 0) {
    return kUsualScreen;
  }
  return {size.ws_row, size.ws_col};
}

void PosixTerminal::SetColour(PcColour foreground, PcColour background) {
  // The leading 0 clears earlier attributes, so colours do not build on what was set before.
  Draw((Sequence() << "\x1b[0;" << SgrForeground(foreground) << ";" << SgrBackground(background)
                   << "m")
           .View());
}

void PosixTerminal::Clear() { Draw("\x1b[2J\x1b[H"); }

void PosixTerminal::MoveCursor(int row, int column) {
  Draw((Sequence() << "\x1b[" << row << ";" << column << "H").View());
}

void PosixTerminal::Write(std::string_view characters) {
  if (!utf8_) return Draw(characters);
  // The glyphs' UTF-8 forms, a row's worth at a time.
  std::array<char, 256> utf8{};
  std::size_t size = 0;
  for (char byte : characters) {
    std::string_view glyph = Cp437GlyphAsUtf8(static_cast<unsigned char>(byte));
    // Drawn before a glyph that would not fit, so none is split: of three-byte glyphs, 85 fill 255
    // bytes and the 86th starts afresh.
    if (size + glyph.size() > utf8.size()) {
      Draw({utf8.data(), size});
      size = 0;
    }
    std::memcpy(utf8.data() + size, glyph.data(), glyph.size());
    size += glyph.size();
  }
  Draw({utf8.data(), size});
}

void PosixTerminal::ScrollUp(int last_row) {
  // Limits scrolling to rows 1 to last_row, scrolls by one, then frees the whole screen again.
  // Setting the limits also moves the cursor, so the caller has to place it afterwards.
  Draw((Sequence() << "\x1b[1;" << last_row << "r\x1b[S\x1b[r").View());
}

void PosixTerminal::DiscardTypedKeys() { ::tcflush(STDIN_FILENO, TCIFLUSH); }

void PosixTerminal::ReadKeyWithoutEcho() {
  // Standard input that is no terminal is not waited for.
  if (::tcgetattr(STDIN_FILENO, &saved_keyboard_mode) != 0) return;
  struct termios raw = saved_keyboard_mode;
  // Keys arrive without Enter and unseen, and Ctrl-C comes as a byte instead of a signal; IXON
  // below does the same for Ctrl-S and Ctrl-Q.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Set after the mode is saved and before it changes, and taken back only once it is restored, so
  // the handler has a valid mode to restore throughout.
  auto previous_term = std::signal(SIGTERM, RestoreKeyboardAndDie);
  auto previous_hangup = std::signal(SIGHUP, RestoreKeyboardAndDie);
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
    char key = 0;
    // Only an interrupted read is tried again; the end of input or another error ends the wait.
    while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_keyboard_mode);
  }
  std::signal(SIGTERM, previous_term);
  std::signal(SIGHUP, previous_hangup);
}

void PosixTerminal::Draw(std::string_view bytes) const {
  if (screen_ >= 0) WriteIgnoringFaults(screen_, bytes);
}

}  // namespace tiding::platform
