/*
 * Makes a named pipe and feeds the program through it. The first Write opens it and keeps the
 * descriptor for later ones; Close lets the reader meet the end of the data.
 */
#include "support/news_fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

#include "support/eventually.h"

namespace tiding::testing {

NewsFifo::NewsFifo(const std::filesystem::path& directory) : path_(directory / "TIDING.TXT") {
  ::signal(SIGPIPE, SIG_IGN);  // a program that has gone makes a write fail, not the test
  if (::mkfifo(path_.c_str(), 0644) != 0) throw std::runtime_error("no FIFO");
}

bool NewsFifo::Write(const std::string& bytes) {
  // A non-blocking open for writing fails while no reader has the pipe open, so it is tried again
  // rather than left to hang.
  if (descriptor_ < 0 && !Eventually([&] {
        return (descriptor_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0;
      })) {
    return false;
  }
  ::fcntl(descriptor_, F_SETFL, 0);
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t put = ::write(descriptor_, bytes.data() + done, bytes.size() - done);
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

void NewsFifo::Close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

}  // namespace tiding::testing
