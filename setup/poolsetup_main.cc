// poolsetup: the sysop's set-up program for a door directory (see
// poolsetup.h and poolsetup(8)).

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "setup/poolsetup.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  pool::setup::SetupConsole console{std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1};
  return pool::setup::run_poolsetup(argc > 0 ? argv[0] : "poolsetup", args, console);
}
