/*
 * Runs the checker on the real host and returns its exit status.
 */
#include "check/check_program.h"
#include "platform/host.h"

int main(int argc, char** argv) {
  return tiding::check::RunCheck(tiding::platform::SystemHost(argc, argv));
}
