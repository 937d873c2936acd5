// What an operation failed with, for tests that drive the program's parts into failures.
#pragma once

#include <optional>

#include "base/failure.h"

namespace tiding::testing {

template <typename Operation>
std::optional<Failure> FailureOf(Operation&& operation) {
  try {
    operation();
  } catch (const Failure& failure) {
    return failure;
  }
  return std::nullopt;
}

template <typename Operation>
std::optional<ErrorCode> ErrorCodeOf(Operation&& operation) {
  std::optional<Failure> failure = FailureOf(operation);
  if (!failure) return std::nullopt;
  return failure->Code();
}

}  // namespace tiding::testing
