/*
 * Runs the program on the system's host and returns its status.
 */
#include "platform/host.h"
#include "show/show_program.h"

int main(int argc, char** argv) {
  return tiding::show::RunShow(tiding::platform::SystemHost(argc, argv));
}
