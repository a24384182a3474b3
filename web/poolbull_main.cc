// poolbull: run in the door's directory by the sysop or the board's event
// scheduler after the weekly run: the four bulletins and, with --page and
// --json, the board's web page of the standings and its JSON. Talks on
// standard input and output only.

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "bulletins/bulletin_settings.h"
#include "bulletins/poolbull.h"
#include "bulletins/poolbull_options.h"
#include "files/clock.h"
#include "files/command_options.h"
#include "files/door_exit.h"
#include "files/door_files.h"
#include "files/environment_settings.h"
#include "files/file_system.h"
#include "web/page_files.h"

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
  const pool::web::WebOutputs web{parsed.value_of("page"), parsed.value_of("json")};
  std::string fault;
  if (parsed.fault != pool::files::OptionFault::none) {
    fault = parsed.fault == pool::files::OptionFault::no_value
                ? parsed.faulty_word + " needs a file name"
                : "no option " + parsed.faulty_word;
  } else if (!parsed.operands.empty()) {
    fault = "takes no arguments (" + parsed.operands.front() + ")";
  } else if ((parsed.has("page") && web.page.empty()) || (parsed.has("json") && web.json.empty())) {
    fault = "--page and --json need a file name";
  } else if (!web.page.empty() && web.page == web.json) {
    fault = "--page and --json name the same file";
  }
  if (!fault.empty()) {
    std::cerr << "poolbull: " << fault << "\n" << pool::bulletins::poolbull_help();
    return 2;
  }
  pool::files::SystemClock clock;
  pool::files::FileSystem& system = pool::files::posix_file_system();
  pool::files::ConsoleFileReports reports(std::cout, system, clock, "poolbull");
  const bool delays = pool::files::delays_setting();
  pool::files::DoorFiles door_files(system, clock, reports,
                                    {pool::files::retry_count_setting(), delays});
  pool::bulletins::BulletinFiles files(door_files, delays);
  pool::bulletins::BulletinConsole console{std::cin, std::cout, ::isatty(STDIN_FILENO) == 1};
  try {
    if (web.page.empty() && web.json.empty()) return pool::bulletins::run_poolbull(console, files);
    // With the settings on file nothing is asked, so the bulletins and the
    // page are made of the same files under one shared hold of the lock (a
    // weekly run on another node waits for it), and the standings are read
    // once for both. Otherwise the questions come first, with no lock held,
    // and the page reads the standings again under its own hold.
    std::optional<pool::files::FileLock> hold;
    if (files.exists(pool::bulletins::kSettingsFileName)) {
      hold.emplace(door_files.lock(pool::files::LockKind::shared));
    }
    pool::bulletins::Rankings rankings;
    const int bulletins = pool::bulletins::run_poolbull(console, files, &rankings);
    if (bulletins != pool::bulletins::kRunDone) return bulletins;
    return pool::web::write_web_outputs(door_files, files, web, std::cout,
                                        hold ? &rankings : nullptr)
               ? pool::bulletins::kRunDone
               : pool::bulletins::kRunFailed;
  } catch (const pool::files::DoorExit& exit) {
    return exit.code;
  }
}
