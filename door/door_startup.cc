#include "door/door_startup.h"

#include <fcntl.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <vector>

#include "door/door_options.h"
#include "door/program_title.h"
#include "files/command_options.h"
#include "files/environment_settings.h"
#include "files/error_log.h"
#include "files/letter_case.h"
#include "files/text_file.h"
#include "services/caller_line.h"
#include "services/drop_file.h"
#include "services/fd_connection.h"
#include "session/configuration.h"

namespace pool::door {

namespace {

using files::environment_text;
using files::number_setting;

bool locale_is_utf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    std::string value = files::lower(environment_text(name));
    if (value.empty()) continue;
    return value.find("utf-8") != std::string::npos || value.find("utf8") != std::string::npos;
  }
  return false;
}

// The sysop's name (configuration line 13) for a local session without a
// drop file, read with the configuration reader. Fatal when the file is
// missing or does not parse.
std::string sysop_name(services::DoorServices& door) {
  files::DoorFiles& files = door.files();
  const std::string& name = door.config_file_name();
  if (!files.exists(name)) door.fatal_error("Unable to open configuration file " + name);
  session::Configuration config;
  std::string error;
  if (!session::parse_configuration(files::read_whole_file(files, name), &config, &error)) {
    door.fatal_error(name + ": " + error);
  }
  std::string sysop = config.sysop_name.substr(0, 30);
  while (!sysop.empty() && sysop.back() == ' ') sysop.pop_back();
  return sysop;
}

// The configuration file a start without enough arguments would have
// named: the first argument, or the sample installation's pool.cnf.
std::string configuration_named(const std::vector<std::string>& args) {
  return args.empty() ? std::string("pool.cnf") : args[0];
}

// Before the door services exist: the usage text and the error log entry.
// The entry goes to $door.err only in a door directory (one that holds the
// configuration file named, or pool.cnf when none is): typed in any other
// directory, the door leaves nothing behind there.
[[noreturn]] void early_stop(const std::string& error, bool usage,
                             const std::vector<std::string>& args) {
  if (usage) {
    std::cerr << "Usage:   pooldoor CONFIG_FILE SYSTEM_DIR [LOCAL]\n"
              << "Example: pooldoor /bbs/doors/pool/pool.cnf /bbs/node1 LOCAL\n"
              << "(pooldoor --help for every option)\n";
  }
  std::cerr << error << "\n";
  std::error_code ignored;
  if (std::filesystem::is_regular_file(configuration_named(args), ignored)) {
    files::append_error_log(files::posix_file_system(),
                            files::error_log_line(std::time(nullptr), 0, "", kProgramTitle, error));
  }
  throw files::DoorExit{99};
}

// No configuration file: most likely not the door's directory at all, so
// nothing is written here (no error log, console log or lock file). The
// directory and the file looked for go to the caller and to the console
// (standard error, unless it is the caller's line); exit code 99.
[[noreturn]] void stop_without_configuration(services::DoorServices& door, const std::string& name,
                                             bool local) {
  std::error_code ignored;
  const std::filesystem::path path = std::filesystem::absolute(name, ignored);
  const std::string message = "No configuration file " + path.filename().string() + " in " +
                              path.parent_path().string() +
                              ": the door runs in its own directory (nothing was written there)";
  if (local || !files::standard_error_is_callers_line()) std::cerr << message << std::endl;
  door.newline();
  door.display_line("$RED$" + message);
  if (!local) door.display_line("Fatal Error!  Returning to system...");
  throw files::DoorExit{99};
}

// The command line, by pooldoor's option table: "--connect WHERE" (or
// "--connect=WHERE") may stand anywhere; the rest are the positional
// arguments, a word of one dash among them. --help and --version answer on
// standard output; an option the door does not know is a usage error (exit
// code 2) that no board's command line makes.
struct CommandLine {
  std::vector<std::string> args;
  std::string connect_to;
};

CommandLine read_command_line(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  const pool::files::ParsedCommandLine parsed =
      pool::files::parse_command_line(door_options(), words, pool::files::SingleDash::operand);
  CommandLine line{parsed.operands, parsed.value_of("connect")};
  if (parsed.has("help")) {
    std::cout << door_help();
    throw files::DoorExit{0};
  }
  if (parsed.has("version")) {
    std::cout << "pooldoor " << POOL_VERSION << "\n";
    throw files::DoorExit{0};
  }
  if (parsed.fault == pool::files::OptionFault::no_value) {
    early_stop("No address after --connect on the command line", true, line.args);
  }
  if (parsed.fault == pool::files::OptionFault::unknown) {
    std::cerr << "pooldoor: no option " << parsed.faulty_word << "\n" << door_help();
    throw files::DoorExit{2};
  }
  if (line.args.size() < 2) early_stop("Not enough arguments on the command line", true, line.args);
  return line;
}

// The settings from the positional arguments and the environment.
services::DoorSettings door_settings(const std::vector<std::string>& args) {
  services::DoorSettings settings;
  // Taken whole: a door directory's path is often longer than DOS allowed.
  settings.config_file_name = args[0];
  settings.local = args.size() >= 3 && args.back() == "LOCAL";
  settings.delays = files::delays_setting();
  settings.idle_minutes = number_setting("POOLDOOR_IDLE_MINUTES", 5, 1, 1440);
  settings.retry_count = files::retry_count_setting();
  settings.backups_kept = files::undo_runs_setting();
  const std::string closing_enter = files::lower(environment_text("POOLDOOR_CLOSING_ENTER"));
  settings.closing_enter = closing_enter == "on" || closing_enter == "yes" || closing_enter == "1";
  const std::string charset = files::lower(environment_text("POOLDOOR_CHARSET"));
  settings.utf8 = charset == "utf8" || charset == "utf-8" ||
                  (charset.empty() && settings.local && locale_is_utf8());
  settings.eight_bit_controls = charset.empty() && settings.local && !settings.utf8;
  return settings;
}

// The caller of the drop file; the sysop at the console (LOCAL without a
// drop file) gets full rights and the configuration's sysop name later.
void take_caller(services::DoorSettings& settings,
                 const std::optional<services::CallerInfo>& caller) {
  if (caller) {
    settings.caller = *caller;
  } else if (settings.local) {
    settings.caller.security = 255;
    settings.caller.graphics = true;
    settings.caller.minutes_left = 60;
  }
}

// What stops the door before the visit, once the door services can report
// it: no line to the caller, no drop file for a remote caller, a
// configuration file that cannot be opened.
void check_before_visit(services::DoorServices& door, const services::CallerLine& line,
                        bool have_caller, std::string drop_file_error,
                        const std::string& system_dir) {
  const services::DoorSettings& settings = door.settings();
  if (!door.files().exists(settings.config_file_name)) {
    stop_without_configuration(door, settings.config_file_name, settings.local);
  }
  if (!line.error.empty()) door.fatal_error(line.error);
  if (!have_caller && !settings.local) {
    // The reason names the file, the line and what it should hold.
    if (drop_file_error.empty()) drop_file_error = "no drop file found in " + system_dir;
    drop_file_error[0] =
        static_cast<char>(std::toupper(static_cast<unsigned char>(drop_file_error[0])));
    door.fatal_error(drop_file_error);
  }
  if (!have_caller) {
    door.set_caller_name(sysop_name(door));
  } else if (!settings.local) {
    // The door reads its configuration's first line at start-up as the old
    // serial driver choice; there is no driver to choose here, but a file
    // that cannot be opened stops the door now, naming it.
    files::DoorFiles& files = door.files();
    const std::string path = files.resolve_name(settings.config_file_name);
    if (!files.open_shared(path, O_RDONLY, "open").ok()) {
      door.fatal_error("Unable to open configuration file " + settings.config_file_name);
    }
  }
}

}  // namespace

StartedDoor door_startup(int argc, char** argv) {
  const CommandLine command_line = read_command_line(argc, argv);
  services::DoorSettings settings = door_settings(command_line.args);
  const std::string system_dir = command_line.args[1];
  const services::NamePreference names = files::lower(environment_text("POOLDOOR_NAME")) == "alias"
                                             ? services::NamePreference::alias
                                             : services::NamePreference::real;

  services::install_hangup_signals();

  StartedDoor started;
  started.clock = std::make_unique<files::SystemClock>();

  const files::Result<services::CallerInfo> drop_file = services::read_drop_file(system_dir, names);
  const std::optional<services::CallerInfo> caller =
      drop_file.ok() ? std::optional<services::CallerInfo>(*drop_file) : std::nullopt;
  const std::string& error = drop_file.message();
  services::CallerLine line = services::open_caller_line(
      caller, settings.local, command_line.connect_to, environment_text("POOLDOOR_SOCKET"));
  started.connection = std::move(line.connection);
  settings.socket = line.can_hang_up;
  if (!started.connection) started.connection = services::make_stdio_connection(!settings.local);
  take_caller(settings, caller);

  started.door =
      std::make_unique<services::DoorServices>(*started.connection, *started.clock, settings);
  // A failure before the visit is logged under the title too.
  started.door->program_title = std::string(kProgramTitle);
  check_before_visit(*started.door, line, caller.has_value(), error, system_dir);
  return started;
}

}  // namespace pool::door
