// News files made at random for property tests: items of every kind the format has, broken in
// every way that makes tiding stop, and mutations of given files. The same seed gives the same
// files.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace tiding::testing {

// A news file of `items` items whose every text line has tabs for --fix to write as blanks:
// mended, it is about twice its size.
std::string TabbedNews(int items);

class NewsGenerator {
 public:
  explicit NewsGenerator(std::uint32_t seed) : random_(seed) {}

  // A news file of a few items, most of them sound.
  std::string NewsFile();
  // The file with a few bytes changed, added or taken away.
  std::string Mutated(std::string news);

 private:
  std::size_t Below(std::size_t bound) {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
  }
  bool OneIn(std::size_t chances) { return Below(chances) == 0; }
  std::string LineEnd();
  std::string DateLine();
  std::string Headline();
  std::string BodyLine();

  std::mt19937 random_;
};

}  // namespace tiding::testing
