/*
 * Runs tiding on the real system and returns its exit code.
 */
#include "platform/host.h"
#include "run/run_driver.h"

int main(int argc, char** argv) {
  return tiding::RunTiding(tiding::platform::SystemHost(argc, argv));
}
