// A FIFO as the news file holds the program at a known point: blocked until the test writes.
#pragma once

#include <filesystem>
#include <string>

namespace tiding::testing {

class NewsFifo {
 public:
  explicit NewsFifo(const std::filesystem::path& directory);
  ~NewsFifo() { Close(); }
  NewsFifo(const NewsFifo&) = delete;
  NewsFifo& operator=(const NewsFifo&) = delete;

  // Waits until the program has opened the news file, then writes to it; false when it cannot.
  bool Write(const std::string& bytes);
  void Close();

 private:
  std::filesystem::path path_;
  int descriptor_ = -1;
};

}  // namespace tiding::testing
