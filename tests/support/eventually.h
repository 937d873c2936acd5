// Waiting for something a program does, with a deadline instead of a fixed sleep.
#pragma once

#include <chrono>
#include <functional>

namespace tiding::testing {

// Polls the condition until it holds or the deadline has passed; says whether it held.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds deadline = std::chrono::seconds(20));

}  // namespace tiding::testing
