/*
 * Tests the condition at least once, then about every 20 ms, on a clock that changes of the system
 * time cannot move.
 */
#include "support/eventually.h"

#include <thread>

namespace tiding::testing {

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  auto give_up = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace tiding::testing
