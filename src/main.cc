/*
 * Makes the platform's host and returns the run's result as exit status.
 */
#include "platform/host.h"
#include "run/run_driver.h"

int main(int argc, char** argv) {
  std::unique_ptr<tiding::platform::Host> host = tiding::platform::MakeHost();
  return tiding::RunTiding(*host, tiding::platform::ArgumentText(argc, argv));
}
