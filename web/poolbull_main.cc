// poolbull: run in the door's directory by the sysop or the board's event
// scheduler after the weekly run. Talks on standard input and output only.

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "bulletins/poolbull.h"
#include "files/clock.h"
#include "files/door_exit.h"
#include "files/door_files.h"
#include "files/environment_settings.h"
#include "files/file_system.h"
#include "web/page_files.h"
#include "web/poolbull_options.h"

namespace {

const char* const kHelp =
    "Usage: poolbull [--page FILE] [--json FILE]\n"
    "       poolbull --help | --version\n"
    "\n"
    "Run in the door's directory: turns the door's scores and cash bulletins\n"
    "(POOL.CNF lines 7 and 8) into the plain-text and ANSI bulletins that\n"
    "NOPCB.CNF names.\n"
    "  --page FILE   also writes the standings as one web page (HTML) to FILE\n"
    "  --json FILE   also writes what the page shows as JSON to FILE\n"
    "Exit codes: 0 all written, 1 otherwise, 2 usage error.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const pool::web::PoolbullOptions options = pool::web::parse_poolbull_options(args);
  if (!options.error.empty()) {
    std::cerr << "poolbull: " << options.error << "\n" << kHelp;
    return 2;
  }
  if (options.help) {
    std::cout << kHelp;
    return 0;
  }
  if (options.version) {
    std::cout << "poolbull " << POOL_VERSION << "\n";
    return 0;
  }
  pool::door::SystemClock clock;
  pool::files::FileSystem& system = pool::files::posix_file_system();
  pool::files::ConsoleFileReports reports(std::cout, system, clock, "poolbull");
  const bool delays = pool::files::delays_setting();
  pool::files::DoorFiles door_files(system, clock, reports,
                                    {pool::files::retry_count_setting(), delays});
  pool::bulletins::BulletinFiles files(door_files, delays);
  pool::bulletins::BulletinConsole console{std::cin, std::cout, ::isatty(STDIN_FILENO) == 1};
  try {
    const int bulletins = pool::bulletins::run_poolbull(console, files);
    if (bulletins != pool::bulletins::kRunDone) return bulletins;
    if (options.web.page.empty() && options.web.json.empty()) return bulletins;
    return pool::web::write_web_outputs(door_files, files, options.web, std::cout)
               ? pool::bulletins::kRunDone
               : pool::bulletins::kRunFailed;
  } catch (const pool::files::DoorExit& exit) {
    return exit.code;
  }
}
