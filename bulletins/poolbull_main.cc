// poolbull: run in the door's directory, with no arguments, by the sysop or
// the board's event scheduler. Talks on standard input and output only.

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bulletins/poolbull.h"
#include "bulletins/poolbull_options.h"
#include "files/clock.h"
#include "files/command_options.h"
#include "files/door_exit.h"
#include "files/door_files.h"
#include "files/environment_settings.h"
#include "files/file_system.h"

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  const pool::files::ParsedCommandLine parsed = pool::files::parse_command_line(
      pool::bulletins::poolbull_options(), words, pool::files::SingleDash::operand);
  if (parsed.has("help")) {
    std::cout << pool::bulletins::poolbull_help();
    return 0;
  }
  if (parsed.has("version")) {
    std::cout << "poolbull " << POOL_VERSION << "\n";
    return 0;
  }
  if (!words.empty()) {
    std::cerr << "poolbull: takes no arguments (" << words.front() << ")\n"
              << pool::bulletins::poolbull_help();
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
