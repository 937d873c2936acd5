#include "platform/terminal_posix.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/posix_write.h"

namespace tiding::platform {
namespace {

constexpr ScreenSize kUsualScreen{25, 80};

// PC colours 0 to 7 are black, blue, green, cyan, red, magenta, brown, light grey; ANSI orders
// them black, red, green, yellow, blue, magenta, cyan, white. 8 to 15 are their bright forms.
constexpr std::array<int, 8> kAnsiColourOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

bool LocaleSpeaksUtf8() {
  std::string previous = std::setlocale(LC_CTYPE, nullptr);
  bool utf8 =
      std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8;
}

// The keyboard's mode while a key is awaited, and how to put it back should a signal end the
// process during the wait.
struct termios saved_keyboard_mode;

extern "C" void RestoreKeyboardAndDie(int signal_number) {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_keyboard_mode);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

class PosixTerminal final : public Terminal {
 public:
  PosixTerminal(int screen, bool owns_screen)
      : screen_(screen), owns_screen_(owns_screen), utf8_(screen >= 0 && LocaleSpeaksUtf8()) {}
  ~PosixTerminal() override {
    if (owns_screen_) ::close(screen_);
  }

  ScreenSize Size() override {
    struct winsize size {};
    if (screen_ < 0 || ::ioctl(screen_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 ||
        size.ws_col == 0) {
      return kUsualScreen;
    }
    return {size.ws_row, size.ws_col};
  }

  void SetColour(int foreground, int background) override {
    int ansi_foreground = kAnsiColourOfPc[foreground & 7] + (foreground & 8 ? 90 : 30);
    int ansi_background = kAnsiColourOfPc[background & 7] + (background & 8 ? 100 : 40);
    Draw("\x1b[0;" + std::to_string(ansi_foreground) + ";" + std::to_string(ansi_background) + "m");
  }

  void Clear() override { Draw("\x1b[2J\x1b[H"); }

  void MoveCursor(int row, int column) override {
    Draw("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
  }

  void Write(std::string_view characters) override {
    Draw(utf8_ ? Cp437ToUtf8(characters) : std::string(characters));
  }

  void ScrollUp(int last_row) override {
    Draw("\x1b[1;" + std::to_string(last_row) + "r\x1b[S\x1b[r");
  }

  void DiscardTypedKeys() override { ::tcflush(STDIN_FILENO, TCIFLUSH); }

  void ReadKeyWithoutEcho() override {
    if (::tcgetattr(STDIN_FILENO, &saved_keyboard_mode) != 0) return;
    struct termios raw = saved_keyboard_mode;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    auto previous_term = std::signal(SIGTERM, RestoreKeyboardAndDie);
    auto previous_hangup = std::signal(SIGHUP, RestoreKeyboardAndDie);
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
      char key = 0;
      while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
      }
      ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_keyboard_mode);
    }
    std::signal(SIGTERM, previous_term);
    std::signal(SIGHUP, previous_hangup);
  }

 private:
  void Draw(std::string_view bytes) const {
    if (screen_ >= 0) WriteIgnoringFaults(screen_, bytes);
  }

  int screen_;
  bool owns_screen_;
  bool utf8_;
};

}  // namespace

std::unique_ptr<Terminal> MakePosixTerminal(bool standard_output_is_terminal) {
  if (standard_output_is_terminal) return std::make_unique<PosixTerminal>(STDOUT_FILENO, false);
  int controlling = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  return std::make_unique<PosixTerminal>(controlling, controlling >= 0);
}

}  // namespace tiding::platform
