// poolbull: run in the door's directory, with no arguments, by the sysop or
// the board's event scheduler. Talks on standard input and output only.

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "bulletins/poolbull.h"
#include "files/clock.h"
#include "files/door_exit.h"
#include "files/door_files.h"
#include "files/environment_settings.h"
#include "files/file_system.h"

namespace {

const char* const kHelp =
    "Usage: poolbull\n"
    "       poolbull --help | --version\n"
    "\n"
    "Run in the door's directory: turns the door's scores and cash bulletins\n"
    "(POOL.CNF lines 7 and 8) into the plain-text and ANSI bulletins that\n"
    "NOPCB.CNF names. Exit codes: 0 all four written, 1 otherwise, 2 usage error.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (arg == "--help") {
      std::cout << kHelp;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "poolbull " << POOL_VERSION << "\n";
      return 0;
    }
    std::cerr << "poolbull: takes no arguments (" << arg << ")\n" << kHelp;
    return 2;
  }
  pool::door::SystemClock clock;
  pool::door::files::FileSystem& system = pool::door::files::posix_file_system();
  pool::door::files::ConsoleFileReports reports(std::cout, system, clock, "poolbull");
  const bool delays = pool::door::files::delays_setting();
  pool::door::files::DoorFiles door_files(system, clock, reports,
                                          {pool::door::files::retry_count_setting(), delays});
  pool::bulletins::BulletinFiles files(door_files, delays);
  pool::bulletins::BulletinConsole console{std::cin, std::cout, ::isatty(STDIN_FILENO) == 1};
  try {
    return pool::bulletins::run_poolbull(console, files);
  } catch (const pool::door::files::DoorExit& exit) {
    return exit.code;
  }
}
