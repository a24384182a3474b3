/*
 * Carries out the poolsetup commands, which lay out, fill, check, change and restore a door
 * directory. run_poolsetup picks the command from the first word and hands it the rest. The
 * commands here settle their arguments and read what the caller named by relative path, then
 * enter_directory makes the door's directory the working one, and then a DirectoryFiles gives
 * access to the files in it. That order matters, since a relative name means a different file
 * afterwards. new and schedule build their files in memory and pass them to replace_files in one
 * call, so an earlier refusal leaves the door's files alone.
 */
#include "setup/poolsetup.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <system_error>

#include "files/clock.h"
#include "files/command_options.h"
#include "files/door_exit.h"
#include "files/door_files.h"
#include "files/environment_settings.h"
#include "files/letter_case.h"
#include "files/text_file.h"
#include "files/text_reader.h"
#include "session/configuration.h"
#include "setup/file_set.h"
#include "setup/help_bonus.h"
#include "setup/installation_check.h"
#include "setup/poolsetup_options.h"
#include "setup/roster_commands.h"
#include "setup/run_undo.h"
#include "setup/schedule_csv.h"
#include "setup/season_dates.h"
#include "setup/season_warnings.h"
#include "setup/setting_keys.h"
#include "week_files/week_file.h"
#include "week_files/week_file_names.h"

namespace pool::setup {

namespace {

namespace fs = std::filesystem;
using session::Configuration;
using session::Options;

// These names carry no directory, so they mean the door's own files only once enter_directory has
// succeeded.
constexpr const char* kConfigFile = "pool.cnf";
constexpr const char* kOptionsFile = "options.def";
constexpr const char* kDoorScript = "run-pool.sh";
// The display files and poolbull's settings a new directory takes from the
// sample installation.
constexpr const char* kSampleFiles[] = {"welcome.ans",  "welcome.ansG", "closing.ans",
                                        "closing.ansG", "news.txt",     "help",
                                        "help2",        "NOPCB.CNF"};

// Shared by the full help and by usage_error, so both show the same usage lines from
// poolsetup_usages().
std::string usage_text() { return files::usage_lines("Usage: ", "poolsetup", poolsetup_usages()); }

std::string option_help(std::string_view command) {
  return files::option_lines(command_options(command), kOptionHelpColumn);
}

// The prose on each command is written out here, while the option lines and the list of settings
// are generated from the tables the commands use. A new option or setting key shows up by itself;
// a change in what a command does has to be put into the prose by hand.
void print_help(std::ostream& out) {
  out << usage_text()
      << "\n"
         "Sets up and checks a pooldoor directory.\n"
         "\n"
         "new DIR        lays out a door directory: pool.cnf with its comment block,\n"
         "               options.def, the display files, run-pool.sh (the command a\n"
         "               board starts), an empty season. At a terminal it asks for\n"
         "               what its options leave out.\n"
      << option_help("new")
      << "\n"
         "schedule SCHEDULE.csv DIR\n"
         "               writes WEEK1 ... WEEKn and teams.all from a CSV schedule with\n"
         "               the header week,visitor,home,lock_date,lock_time[,lock_text]\n"
         "               (lock_date YYYY-MM-DD, lock_time HH:00, 24-hour clock).\n"
         "               Refuses, naming every line at fault, what the door could not\n"
         "               play; writes all or nothing; prints each week's lock and\n"
         "               warns of likely slips (a team playing once, two names a\n"
         "               letter or two apart, a lock between midnight and 6 AM).\n"
      << option_help("schedule")
      << "\n"
         "check DIR      reads every file the door reads and reports FILE:LINE: what\n"
         "               belongs there. Exit code 0 when nothing would stop the door.\n"
      << option_help("check")
      << "\n"
         "roster DIR     writes users.vpm afresh from pool.vpm's player records, in\n"
         "               record order, team and free records left out, and says what\n"
         "               it wrote (for a roster lost or emptied under its players).\n"
         "\n"
         "remove DIR NAME    takes a player off: his record in pool.vpm becomes a free\n"
         "               record (the next new player takes it) and his line leaves\n"
         "               users.vpm; no other record moves. Refuses a team, and a\n"
         "               player in the door now.\n"
         "undo DIR       puts back the files the last weekly run, season reset or\n"
         "               season end replaced (the door keeps the last\n"
         "               POOLDOOR_UNDO_RUNS of them, 4 unless set). Refuses, naming\n"
         "               them, when files changed since (picks made for the new week,\n"
         "               say).\n"
      << option_help("undo")
      << "history DIR    prints the run log (runs.log) and what undo can take back.\n"
         "\n"
         "set DIR KEY VALUE   changes one setting, under the lock between nodes:\n";
  for (const SettingKey& key : setting_keys()) {
    std::string name(key.key);
    // Sets the key to exactly 14 columns: "pool-type", 9 letters, gets 5 blanks after it. A key
    // longer than 14 letters would be cut, so a longer one needs a wider column here.
    name.resize(14, ' ');
    out << "  " << name << std::string(key.values) << " (" << std::string(key.where) << ")\n";
  }
  out << "\n"
      << files::option_lines(answer_options(), kOptionHelpColumn)
      << "\nExit codes: 0 done, 1 refused or failed, 2 usage error.\n";
}

// Returns the exit code as well as printing, so a command can leave with "return
// usage_error(...)". It is meant for a wrong command line; a well-formed request that cannot be
// carried out returns kExitRefused without the usage text.
int usage_error(SetupConsole& console, const std::string& message) {
  console.err << "poolsetup: " << message << "\n" << usage_text();
  return kExitUsage;
}

// The door's files in the current directory, their reports on err.
// The door's files stand on the staged file system, so a group of them
// is replaced whole (replace_files).
struct DirectoryFiles {
  // Members are initialised in the order they are declared below, not in the order of this list.
  // files is built from staged, clock and reports, so it has to stay the last member. reports is
  // given the plain file system rather than the staged one, which keeps reporting apart from a
  // group of files being replaced.
  explicit DirectoryFiles(std::ostream& err)
      : staged(files::posix_file_system()),
        reports(err, files::posix_file_system(), clock, "poolsetup"),
        files(staged, clock, reports, {files::retry_count_setting(), files::delays_setting()}) {}
  files::SystemClock clock;
  files::StagedFileSystem staged;
  files::ConsoleFileReports reports;
  files::DoorFiles files;
};

// Changes the working directory of the whole process, and nothing here changes it back. Paths the
// caller gave relative to the old directory must be read or made absolute before this call. The
// error_code form reports a missing or closed directory as a message and false instead of an
// exception.
bool enter_directory(SetupConsole& console, const std::string& dir) {
  std::error_code error;
  fs::current_path(dir, error);
  if (error) {
    console.err << "poolsetup: cannot enter " << dir << ": " << error.message() << "\n";
    return false;
  }
  return true;
}

// The directory the running program lives in ("" when unknown).
fs::path program_directory(const std::string& program) {
  // On Linux /proc/self/exe links to the running binary, however it was started. Where the link
  // cannot be read, the name the program was called by is made absolute against the working
  // directory, so this has to run before enter_directory. The second call resets error, so the
  // last line judges whichever attempt came last.
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) self = fs::absolute(program, error);
  return error ? fs::path() : self.parent_path();
}

// Tries the places in order and takes the first that fits: share/pooldoor/sample next to the
// program's own directory (for /usr/bin that is /usr/share/pooldoor/sample), then the two paths
// fixed when the program was built.
std::optional<fs::path> find_sample(const std::string& program) {
  const fs::path here = program_directory(program);
  for (const fs::path& candidate :
       {here / ".." / "share" / "pooldoor" / "sample", fs::path(POOL_SOURCE_SAMPLE),
        fs::path(POOL_INSTALLED_SAMPLE)}) {
    std::error_code error;
    // welcome.ans alone marks a directory as the sample installation. Whether the other display
    // files are there comes out when command_new reads them.
    if (fs::is_regular_file(candidate / "welcome.ans", error)) {
      return fs::weakly_canonical(candidate, error);
    }
  }
  return std::nullopt;
}

// Looks beside poolsetup first, then in a sibling directory called door. The file must also be
// executable by the present user. An empty result is not a failure: door_script then writes the
// bare name, and command_new tells the user so.
std::string find_pooldoor(const std::string& program) {
  const fs::path here = program_directory(program);
  for (const fs::path& candidate : {here / "pooldoor", here / ".." / "door" / "pooldoor"}) {
    std::error_code error;
    if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) {
      return fs::weakly_canonical(candidate, error).string();
    }
  }
  return "";
}

// Between single quotes the shell takes every character literally, except the single quote itself,
// which ends the string. Each one is therefore written as close, escaped quote, reopen: it's
// becomes 'it'\''s'. Blanks and dollar signs in a path need nothing more.
std::string shell_quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The command a board starts: the door in its own directory, the drop
// file's directory as the first argument.
std::string door_script(const std::string& dir, const std::string& pooldoor) {
  // An empty pooldoor leaves the bare name, which the shell looks up in the PATH when the script
  // runs.
  const std::string program = pooldoor.empty() ? "pooldoor" : pooldoor;
  // The script changes directory before it starts the door, so the program and pool.cnf are given
  // by full path, and a relative NODE_DIR would be looked up from the door's directory. If the cd
  // fails it stops with code 99 instead of starting the door elsewhere. exec puts the door in the
  // shell's place, so the board gets the door's own exit code, and "$@" passes on the board's
  // arguments word for word.
  return "#!/bin/sh\n"
         "# Starts the pool door for one caller. The board runs it as\n"
         "#   " +
         dir +
         "/run-pool.sh NODE_DIR [LOCAL]\n"
         "# where NODE_DIR holds the drop file (DOOR32.SYS, DOOR.SYS, ...).\n"
         "# Settings, see pooldoor(8):\n"
         "#   POOLDOOR_NAME=alias        the caller's alias instead of the real name\n"
         "#   POOLDOOR_CHARSET=utf8      for boards that pass UTF-8 callers straight\n"
         "#   POOLDOOR_CLOSING_ENTER=on  Enter after the closing screen (ENiGMA)\n"
         "cd " +
         shell_quoted(dir) +
         " || exit 99\n"
         "exec " +
         shell_quoted(program) + " " + shell_quoted(dir + "/pool.cnf") + " \"$@\"\n";
}

// Taking name as a string_view makes this a comparison of the text, not of pointers, so the
// literals in kSampleFiles match entries of kHelpFiles.
bool is_help_file(std::string_view name) {
  return std::find(std::begin(kHelpFiles), std::end(kHelpFiles), name) != std::end(kHelpFiles);
}

struct NewAnswers {
  // An option that was not given has no entry, and that absence is what lets answer() ask or fall
  // back. An option given with an empty value has an entry and counts as answered.
  std::map<std::string, std::string, std::less<>> given;  // option name -> value
};

// An answer from the options, or asked at a terminal, or the default.
std::string answer(SetupConsole& console, const NewAnswers& answers, const std::string& option,
                   const std::string& question, const std::string& fallback) {
  // A value from the command line is returned unchecked and is never asked about again. Calling
  // this twice for the same option gives the same value, so the loops in command_new must stop
  // when a given value turns out wrong.
  if (const auto found = answers.given.find(option); found != answers.given.end()) {
    return found->second;
  }
  // Without a terminal nothing is asked, so a script that leaves options out gets the defaults
  // instead of waiting for input.
  if (!console.terminal) return fallback;
  console.out << question << " [" << fallback << "]: " << std::flush;
  std::string line;
  // End of input counts as accepting the default, as does a line that is empty or all blanks once
  // trailing blanks and carriage returns are off. Leading blanks in front of other text stay in
  // the answer.
  if (!std::getline(console.in, line)) return fallback;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line.empty() ? fallback : line;
}

// Up to so many faults or warnings of a schedule are told one by one.
constexpr std::size_t kMostLinesTold = 20;

// kind goes in front of each message: empty for faults, "warning: " for warnings. With 23 entries
// the first 20 are printed, then "and 3 more".
void tell_lines(std::ostream& out, const std::string& file, const std::vector<ScheduleError>& lines,
                const char* kind) {
  for (std::size_t i = 0; i < lines.size() && i < kMostLinesTold; ++i) {
    out << file;
    // A line number of 0 or less means the message belongs to no single line, so only the file is
    // named.
    if (lines[i].line > 0) out << ":" << lines[i].line;
    out << ": " << kind << lines[i].message << "\n";
  }
  if (lines.size() > kMostLinesTold) {
    out << file << ": and " << lines.size() - kMostLinesTold << " more\n";
  }
}

// The sample installation's season (its schedule.csv) laid out from next
// week on: its week files and teams.all added to files, and what was laid
// out in *told.
bool sample_season_files(const fs::path& sample, files::Clock& clock, SetupConsole& console,
                         std::vector<NewFile>* files, std::string* told) {
  // Every failure returns before the first push_back, so on false *files is as the caller passed
  // it and *told is not set. The reason has then been printed on err.
  const fs::path csv_name = sample / "schedule.csv";
  std::string csv;
  {
    // Binary mode hands the parser the bytes as they stand in the file. The inner block closes the
    // file as soon as they are read.
    std::ifstream in(csv_name, std::ios::binary);
    if (!in) {
      console.err << "poolsetup: the sample installation " << sample.string()
                  << " has no schedule.csv\n";
      return false;
    }
    csv.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  Season season;
  std::vector<ScheduleError> errors;
  if (!parse_schedule(csv, &season, &errors)) {
    tell_lines(console.err, csv_name.string(), errors, "");
    return false;
  }
  const std::time_t now = clock.wall_now();
  std::tm local{};
  ::localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0: tm_year 125, tm_mon 8 and tm_mday 3 make 3
  // September 2025. The date is the local one, so the season moves by the calendar of the machine
  // the door runs on.
  const std::chrono::year_month_day today{
      std::chrono::year{local.tm_year + 1900},
      std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
      std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
  // Shifts the dates inside season itself. It has to come before the week files are formatted and
  // before lock_in_words below, which both use the moved lock times.
  if (!move_season_to_next_week(&season, today)) {
    console.err << "poolsetup: " << csv_name.string()
                << ": the sample season cannot be laid out from next week on\n";
    return false;
  }
  std::string teams;
  for (std::size_t week = 0; week < season.weeks.size(); ++week) {
    // Weeks are counted from 0 in the season and from 1 in file names, so weeks[0] becomes WEEK1.
    // The team list follows after the last week.
    files->push_back({week_files::week_file_name(static_cast<int>(week + 1)),
                      week_files::format_week_file(season.weeks[week])});
  }
  for (const std::string& team : season.teams) files::append_line(teams, team);
  files->push_back({week_files::kLeagueTeamsFile, teams});
  *told = "the sample season: WEEK1 to WEEK" + std::to_string(season.weeks.size()) +
          " and teams.all (" + std::to_string(season.teams.size()) + " teams); week 1 locks " +
          lock_in_words(season.weeks.front().lock_time);
  return true;
}

// Works in four stages: options and answers, the sample's files into memory, the check that no
// door is there yet, then one replace_files call for the lot. The sample and pooldoor paths are
// made absolute before enter_directory, because the user gave them relative to where he called the
// program.
int command_new(const std::string& program, const std::vector<std::string>& args,
                SetupConsole& console) {
  const files::ParsedCommandLine parsed =
      files::parse_command_line(command_options("new"), args, files::SingleDash::operand);
  if (parsed.fault == files::OptionFault::unknown) {
    return usage_error(console, "new has no option " + parsed.faulty_word);
  }
  if (parsed.fault == files::OptionFault::no_value) {
    return usage_error(console, "no value after " + parsed.faulty_word);
  }
  if (parsed.operands.empty()) return usage_error(console, "new needs the directory to lay out");
  if (parsed.operands.size() > 1) return usage_error(console, "new takes one directory");
  const std::string& dir = parsed.operands.front();
  const bool sample_season = parsed.has("sample-season");
  // Works on a copy so that sample-season, a switch without an answer, can be taken out. What is
  // left maps option names to their values.
  NewAnswers answers{parsed.given};
  answers.given.erase("sample-season");

  std::optional<fs::path> sample;
  if (const auto given = answers.given.find("sample"); given != answers.given.end()) {
    sample = fs::path(given->second);
  } else {
    sample = find_sample(program);
  }
  if (!sample) {
    console.err << "poolsetup: the sample installation's display files are not found; name "
                   "them with --sample DIR\n";
    return kExitRefused;
  }
  std::string pooldoor;
  if (const auto given = answers.given.find("pooldoor"); given != answers.given.end()) {
    std::error_code error;
    // run-pool.sh changes into the door's directory before it starts the door, so a relative path
    // from the command line would no longer lead to it. Whether the file exists is not tested
    // here, unlike in find_pooldoor.
    pooldoor = fs::absolute(given->second, error).string();
  } else {
    pooldoor = find_pooldoor(program);
  }

  Configuration config = session::default_configuration();
  Options options;
  options.goodbye = session::YesNo::yes;

  // Stays Board::any when the answer is "other", which is accepted before parse_board sees it. The
  // board does one thing in this command: it chooses the default for the sysop level asked below.
  Board board = Board::any;
  while (true) {
    const std::string value =
        answer(console, answers, "board",
               "Which board runs the door: synchronet, enigma, wwiv, mystic or other", "other");
    if (value == "other" || parse_board(value, &board)) break;
    // Asking again helps only if a person is typing. A value from --board, or the default without
    // a terminal, would come back the same each time and the loop would never end, so those refuse
    // at once.
    if (!console.terminal || answers.given.contains("board")) {
      console.err << "poolsetup: --board takes synchronet, enigma, wwiv or mystic\n";
      return kExitRefused;
    }
    console.out << "synchronet, enigma, wwiv, mystic or other\n";
  }

  // The fallback is a std::string while the others are plain literals, because the one for the
  // level is made at run time from the board. That is also why the board is settled before this
  // table is built.
  struct Asked {
    const char* option;
    const char* key;
    const char* question;
    std::string fallback;
  };
  const Asked asked[] = {
      {"bbs", "bbs-name", "The board's name (up to 21 characters)", "My BBS"},
      {"sysop", "sysop", "The sysop's name", "Sysop"},
      {"pool-type", "pool-type", "The kind of pool (up to 20 characters)", "Pro Football"},
      {"cycle", "cycle", "Days between weeks in Auto-Magic mode, or 0 to run each week by hand",
       "0"},
      {"level", "level",
       "Lowest security level with sysop rights (Synchronet 90, ENiGMA 100, WWIV and "
       "Mystic 255)",
       std::to_string(board_sysop_level(board))},
      {"goodbye", "goodbye", "May G (Good-Bye) log the caller off, Y or N", "Y"},
  };
  for (const Asked& item : asked) {
    while (true) {
      const std::string value = answer(console, answers, item.option, item.question, item.fallback);
      // apply_setting both checks the value and stores it, in config or in options depending on
      // the key, so new accepts the same values as poolsetup set. Nothing is on disk yet; both are
      // written out near the end.
      const files::Status applied = apply_setting(item.key, value, &config, &options);
      if (applied.ok()) break;
      if (!console.terminal || answers.given.contains(item.option)) {
        console.err << "poolsetup: --" << item.option << ": " << applied.message() << "\n";
        return kExitRefused;
      }
      console.out << applied.message() << "\n";
    }
  }

  // The bonus is not asked: 3 unless --bonus gives another.
  if (const auto given = answers.given.find("bonus"); given != answers.given.end()) {
    if (const files::Status applied = apply_setting("bonus", given->second, &config, &options);
        !applied.ok()) {
      console.err << "poolsetup: --bonus: " << applied.message() << "\n";
      return kExitRefused;
    }
  }

  std::error_code error;
  // A directory that is already there is no error. This has to come before fs::canonical, which
  // works only on a path that exists. If a later step refuses, the directory remains, without the
  // files of this run.
  fs::create_directories(dir, error);
  if (error) {
    console.err << "poolsetup: cannot make " << dir << ": " << error.message() << "\n";
    return kExitRefused;
  }
  // Both are resolved while the caller's directory is still the working one. absolute_dir ends up
  // in run-pool.sh, absolute_sample is used again for the sample season after the change of
  // directory.
  const fs::path absolute_dir = fs::canonical(dir, error);
  const fs::path absolute_sample = fs::absolute(*sample, error);
  std::vector<NewFile> files;
  // All display files are read before anything is written, so a sample that lacks one of them ends
  // the command without a half-filled door.
  for (const char* name : kSampleFiles) {
    std::string bytes;
    {
      std::ifstream in(absolute_sample / name, std::ios::binary);
      if (!in) {
        console.err << "poolsetup: the sample installation " << absolute_sample.string()
                    << " has no " << name << "\n";
        return kExitRefused;
      }
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The help's sentence on the bonus names the configured figure.
    if (is_help_file(name)) {
      // Without a value the text has no sentence to change, and the bytes go out as they were
      // read.
      if (std::optional<std::string> told = with_help_bonus(bytes, config.bonus_points)) {
        bytes = std::move(*told);
      }
    }
    files.push_back({name, std::move(bytes)});
  }
  if (!enter_directory(console, dir)) return kExitRefused;
  DirectoryFiles door_files(console.err);
  // pool.cnf is the sign of an existing door, and finding it refuses the command, so a running
  // pool's settings are not replaced by fresh ones. Other files are not asked about: a news.txt
  // already in the directory gives way to the sample's.
  if (door_files.files.exists(kConfigFile)) {
    console.err << "poolsetup: " << dir << " already holds a door (" << kConfigFile
                << "); poolsetup set changes its settings\n";
    return kExitRefused;
  }
  std::string season_laid_out;
  if (sample_season &&
      !sample_season_files(absolute_sample, door_files.clock, console, &files, &season_laid_out)) {
    return kExitRefused;
  }
  files.push_back({kConfigFile, session::format_configuration(config)});
  files.push_back({kOptionsFile, session::format_options(options)});
  files.push_back({kDoorScript, door_script(absolute_dir.string(), pooldoor)});
  // The empty last argument is the list of files to remove: new only adds or replaces.
  if (const files::Status replaced = replace_files(door_files.files, door_files.staged, files, {});
      !replaced.ok()) {
    console.err << "poolsetup: " << replaced.message() << "\n";
    return kExitRefused;
  }
  ::chmod(kDoorScript, 0755);
  console.out << "poolsetup: " << dir << " laid out: " << kConfigFile << ", " << kOptionsFile
              << " (sysop level " << options.sysop_level << "), the display files, " << kDoorScript
              << "\n";
  if (pooldoor.empty()) {
    console.out << "poolsetup: pooldoor was not found beside poolsetup; " << kDoorScript
                << " runs it from the PATH (--pooldoor PATH names it)\n";
  }
  if (sample_season) {
    console.out << "poolsetup: " << season_laid_out << "\n";
  } else {
    console.out << "poolsetup: next, the season's games: poolsetup schedule SCHEDULE.csv " << dir
                << "\n";
  }
  return kExitDone;
}

// The week files of the directory ("WEEK" and digits, any letter case),
// by week number.
std::map<int, std::string> week_files_present(files::DoorFiles& files) {
  std::map<int, std::string> weeks;
  for (const std::string& name : files.system().list("")) {
    // Four letters and one to five digits. The upper limit keeps std::stoi in range, as the
    // largest number is 99999: "week12" gives 12, while "WEEK" and "WEEK123456" are passed over.
    if (name.size() < 5 || name.size() > 9) continue;
    std::string head = name.substr(0, 4);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char above 127 can have.
    for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string digits = name.substr(4);
    if (head != "WEEK" || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    // Keeps the name as the directory spells it, since that spelling is needed to read or remove
    // the file. Leading zeros fall away, so WEEK3 and WEEK03 share key 3 and the one listed later
    // stays. WEEK0 is kept under 0, which command_schedule removes.
    weeks[std::stoi(digits)] = name;
  }
  return weeks;
}

// The season's warnings at the CSV lines of their games.
std::vector<ScheduleError> schedule_warnings(const Season& season) {
  std::vector<ScheduleError> lines;
  for (const SeasonWarning& warning : season_warnings(season.weeks)) {
    // warning.week counts from 1 and warning.game from 0. A negative game means the whole week,
    // and the warning is then put at that week's first game: week 3 with game -1 takes
    // game_lines[2][0]. The week therefore needs at least one game line.
    const std::vector<int>& games = season.game_lines[static_cast<std::size_t>(warning.week - 1)];
    const int line = games[warning.game < 0 ? 0 : static_cast<std::size_t>(warning.game)];
    lines.push_back({line, warning.message});
  }
  // A stable sort, so several warnings on the same line stay in the order season_warnings gave
  // them.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const ScheduleError& a, const ScheduleError& b) { return a.line < b.line; });
  return lines;
}

// What a new season's files do to those of the directory.
struct SeasonChanges {
  bool had_season = false;  // week files or teams.all were there before
  // Rewritten and added weeks carry the names the new season uses; removed ones carry the names
  // found in the directory, which may differ in letter case. Weeks whose bytes would not change
  // are counted in unchanged and not named.
  std::vector<std::string> rewritten;
  std::vector<std::string> added;
  std::vector<std::string> removed;
  int unchanged = 0;
  std::vector<std::string> teams_added;
  std::vector<std::string> teams_removed;
};

SeasonChanges season_changes(files::DoorFiles& files, const std::vector<NewFile>& weeks,
                             const std::vector<std::string>& removed,
                             const std::vector<std::string>& teams) {
  // Only compares, and has to run while the old files are still in place. weeks may hold nothing
  // but week files in order, because the position gives the week number: entry 0 is checked
  // against week 1. That is why command_schedule adds teams.all to its list after this call.
  SeasonChanges changes;
  const std::map<int, std::string> present = week_files_present(files);
  changes.had_season = !present.empty() || files.exists(week_files::kLeagueTeamsFile);
  for (std::size_t week = 0; week < weeks.size(); ++week) {
    const auto old = present.find(static_cast<int>(week + 1));
    if (old == present.end()) {
      changes.added.push_back(weeks[week].name);
    } else if (files::read_whole_file(files, old->second) == weeks[week].bytes) {
      ++changes.unchanged;
    } else {
      changes.rewritten.push_back(weeks[week].name);
    }
  }
  changes.removed = removed;
  std::vector<std::string> old_teams;
  if (files.exists(week_files::kLeagueTeamsFile)) {
    const std::string bytes = files::read_whole_file(files, week_files::kLeagueTeamsFile);
    files::TextReader reader(bytes);
    while (!reader.at_end()) {
      // Each line is read whole, without a length limit, and empty lines are no team.
      std::string team = reader.read_line(std::string::npos);
      if (!team.empty()) old_teams.push_back(std::move(team));
    }
  }
  // Letter case does not make another team: "BEARS" and "Bears" count as the same. A team whose
  // name changed in any other way shows up twice, once as removed and once as added.
  auto holds = [](const std::vector<std::string>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& other) {
      return files::upper(other) == files::upper(name);
    });
  };
  for (const std::string& team : teams) {
    if (!holds(old_teams, team)) changes.teams_added.push_back(team);
  }
  for (const std::string& team : old_teams) {
    if (!holds(teams, team)) changes.teams_removed.push_back(team);
  }
  return changes;
}

void tell_changes(std::ostream& out, const std::string& dir, const SeasonChanges& changes,
                  bool would) {
  // For a first season everything would be new, and the caller's own summary already says so.
  if (!changes.had_season) return;
  // Team names are quoted because they can contain blanks and are listed with blanks between them.
  // File names go without quotes.
  auto names = [](const std::vector<std::string>& list, bool quoted) {
    std::string text;
    for (const std::string& name : list) {
      text += (text.empty() ? "" : " ") + (quoted ? "\"" + name + "\"" : name);
    }
    return text;
  };
  std::vector<std::string> parts;
  if (!changes.rewritten.empty()) parts.push_back(names(changes.rewritten, false) + " rewritten");
  if (!changes.added.empty()) parts.push_back(names(changes.added, false) + " new");
  if (!changes.removed.empty()) parts.push_back(names(changes.removed, false) + " removed");
  out << "poolsetup: " << (would ? "what the schedule would change in " : "changed in ") << dir
      << ": ";
  if (parts.empty()) {
    out << "every week file as it was\n";
  } else {
    // Gives for example "WEEK3 rewritten, WEEK18 new (16 week files as they were)". i is 0 for the
    // first part, which therefore gets no comma in front.
    for (std::size_t i = 0; i < parts.size(); ++i) out << (i ? ", " : "") << parts[i];
    out << " (" << changes.unchanged << (changes.unchanged == 1 ? " week file" : " week files")
        << " as they were)\n";
  }
  out << "poolsetup: teams.all: ";
  if (changes.teams_added.empty() && changes.teams_removed.empty()) out << "the same teams";
  if (!changes.teams_added.empty()) out << names(changes.teams_added, true) << " added";
  if (!changes.teams_added.empty() && !changes.teams_removed.empty()) out << "; ";
  if (!changes.teams_removed.empty()) out << names(changes.teams_removed, true) << " removed";
  out << "\n";
}

// Why a new schedule would pull the games from under the players: the
// season has begun (a week is loaded and not yet the last one played).
// "" when it has not.
std::string season_begun(files::DoorFiles& files) {
  // A directory without pool.cnf has no week loaded, so the schedule may be written there.
  if (!files.exists(kConfigFile)) return "";
  Configuration config;
  std::string error;
  // A configuration that cannot be read gives a reason too, so the caller refuses rather than take
  // the season for not begun. schedule --force gets past this as well.
  if (!session::parse_configuration(files::read_whole_file(files, kConfigFile), &config, &error)) {
    return std::string(kConfigFile) + " cannot be read (" + error +
           "), so whether the season has begun is not known";
  }
  // Both conditions are needed: current_week 5 with a lock_time of eight zeros does not count as
  // being played, and neither does week 0 with any lock_time.
  if (config.current_week > 0 && config.lock_time != "00000000") {
    return "the season has begun: week " + std::to_string(config.current_week) +
           " is being played (" + kConfigFile + " line 17)";
  }
  return "";
}

// Parses the CSV, works out what would change, asks season_begun, and writes last. The CSV is read
// before enter_directory since its path is relative to where the caller stands, so a fault in it
// is reported before the door's directory is touched.
int command_schedule(const std::vector<std::string>& args, SetupConsole& console) {
  const files::ParsedCommandLine parsed =
      files::parse_command_line(command_options("schedule"), args, files::SingleDash::option);
  if (parsed.fault != files::OptionFault::none) {
    return usage_error(console, "schedule has no option " + parsed.faulty_word);
  }
  const bool force = parsed.has("force");
  const std::vector<std::string>& names = parsed.operands;
  if (names.size() != 2) return usage_error(console, "schedule takes SCHEDULE.csv and DIR");
  const std::string& csv_name = names[0];
  const std::string& dir = names[1];
  std::string csv;
  {
    std::ifstream in(csv_name, std::ios::binary);
    if (!in) {
      console.err << "poolsetup: cannot read " << csv_name << "\n";
      return kExitRefused;
    }
    csv.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  Season season;
  std::vector<ScheduleError> errors;
  if (!parse_schedule(csv, &season, &errors)) {
    tell_lines(console.err, csv_name, errors, "");
    console.err << "poolsetup: nothing was written\n";
    return kExitRefused;
  }
  // Warnings go to err and do not stop the command or change its exit code.
  tell_lines(console.err, csv_name, schedule_warnings(season), "warning: ");
  if (!enter_directory(console, dir)) return kExitRefused;
  DirectoryFiles door_files(console.err);
  std::vector<NewFile> files;
  int games = 0;
  for (std::size_t week = 0; week < season.weeks.size(); ++week) {
    files.push_back({week_files::week_file_name(static_cast<int>(week + 1)),
                     week_files::format_week_file(season.weeks[week])});
    games += season.weeks[week].games;
  }
  // Week files of a longer season before would be played after this one's last week.
  std::vector<std::string> removed;
  for (const auto& [week, name] : week_files_present(door_files.files)) {
    // With 18 weeks there before and 17 in the new season, WEEK18 goes on the list. The names come
    // from the directory, so a file spelled "week18" is removed under that name.
    if (week > static_cast<int>(season.weeks.size()) || week < 1) removed.push_back(name);
  }
  // Computed before the question whether the season has begun, because a refusal also shows what
  // the schedule would have changed. It also has to precede the writing, after which the old files
  // can no longer be compared.
  const SeasonChanges changes = season_changes(door_files.files, files, removed, season.teams);
  if (const std::string begun = season_begun(door_files.files); !begun.empty() && !force) {
    console.err << "poolsetup: " << dir << ": " << begun << "; nothing was written\n";
    tell_changes(console.err, dir, changes, true);
    console.err << "poolsetup: schedule --force writes it all the same\n";
    return kExitRefused;
  }
  std::string teams;
  for (const std::string& team : season.teams) files::append_line(teams, team);
  // Added only now, because season_changes takes each entry of files for a week.
  files.push_back({week_files::kLeagueTeamsFile, teams});
  if (const files::Status replaced =
          replace_files(door_files.files, door_files.staged, files, removed);
      !replaced.ok()) {
    console.err << "poolsetup: " << replaced.message() << "\n";
    return kExitRefused;
  }
  console.out << "poolsetup: " << dir << ": WEEK1 to WEEK" << season.weeks.size() << " (" << games
              << " games) and teams.all (" << season.teams.size() << " teams) written\n";
  for (std::size_t week = 0; week < season.weeks.size(); ++week) {
    console.out << "poolsetup: week " << week + 1 << " locks "
                << lock_in_words(season.weeks[week].lock_time) << "\n";
  }
  tell_changes(console.out, dir, changes, false);
  return kExitDone;
}

int command_set(const std::vector<std::string>& args, SetupConsole& console) {
  if (args.size() != 3) return usage_error(console, "set takes DIR, KEY and VALUE");
  const std::string& dir = args[0];
  const std::string& key = args[1];
  const std::string& value = args[2];
  // An unknown key is a usage error and is caught before the directory is entered or any lock is
  // taken.
  const SettingKey* known = find_setting_key(key);
  if (!known) return usage_error(console, "no setting is called " + key + " (see --help)");
  if (!enter_directory(console, dir)) return kExitRefused;
  DirectoryFiles door_files(console.err);
  files::DoorFiles& files = door_files.files;
  // The where text shown to the user also decides which file is changed: if it begins with
  // "options.def" the options are, otherwise pool.cnf. Rewording it in the key table can therefore
  // send a setting to the other file.
  const bool in_options = std::string_view(known->where).starts_with("options.def");
  const std::string name = in_options ? kOptionsFile : kConfigFile;
  std::vector<std::string> told_in;  // help files whose bonus sentence was rewritten
  std::vector<std::string> untold;   // help files without the sentence
  try {
    // Read, changed and written under one exclusive lock, so a door
    // rewriting the file meanwhile is neither lost nor overwritten half-read.
    files::FileLock held = files.lock_exclusive();
    if (!files.exists(name)) {
      console.err << "poolsetup: " << dir << " has no " << name
                  << " (poolsetup new lays one out)\n";
      return kExitRefused;
    }
    const std::string bytes = files::read_whole_file(files, name);
    // apply_setting takes both structures, but only the one parsed from the file holds the door's
    // values, and only that one is written back. The other keeps its initial values and is
    // dropped.
    Configuration config;
    Options options;
    std::string error;
    const bool parsed = in_options ? session::parse_options(bytes, &options, &error)
                                   : session::parse_configuration(bytes, &config, &error);
    if (!parsed) {
      console.err << name << ": " << error << "\npoolsetup: nothing was changed\n";
      return kExitRefused;
    }
    // A refused value ends the command before any write, so the file stays as it was.
    if (const files::Status applied = apply_setting(key, value, &config, &options); !applied.ok()) {
      console.err << "poolsetup: " << applied.message() << "\n";
      return kExitRefused;
    }
    if (in_options) {
      files::TextFile file(files);
      file.assign(name);
      file.create();
      file.write(session::format_options(options));
      file.close();
    } else if (key == "bonus") {
      // The configuration and the help files' sentence on the bonus are
      // replaced as one change.
      std::vector<NewFile> changed{{name, session::format_configuration(config)}};
      for (const char* help : kHelpFiles) {
        // A missing help file is passed over without a word. One without the bonus sentence is
        // left alone and told about at the end, and neither keeps the bonus itself from being
        // changed.
        if (!files.exists(help)) continue;
        std::optional<std::string> told =
            with_help_bonus(files::read_whole_file(files, help), config.bonus_points);
        if (!told) {
          untold.push_back(help);
          continue;
        }
        changed.push_back({help, std::move(*told)});
        told_in.push_back(help);
      }
      if (const files::Status replaced = replace_files(files, door_files.staged, changed, {});
          !replaced.ok()) {
        console.err << "poolsetup: " << replaced.message() << "\n";
        return kExitRefused;
      }
    } else {
      session::write_configuration(files, name, config);
    }
  } catch (const files::DoorExit&) {
    return kExitRefused;
  }
  console.out << "poolsetup: " << dir << ": " << key << " set (" << known->where << ")\n";
  for (const std::string& help : told_in) {
    console.out << "poolsetup: " << help << ": the bonus sentence names the new figure\n";
  }
  for (const std::string& help : untold) {
    console.out << "poolsetup: " << help
                << " has no sentence \"... exactly for N bonus points\": left as it is\n";
  }
  return kExitDone;
}

// poolsetup undo [--drop-changes] DIR
int command_undo(const std::vector<std::string>& args, SetupConsole& console) {
  const files::ParsedCommandLine parsed =
      files::parse_command_line(command_options("undo"), args, files::SingleDash::operand);
  if (parsed.fault != files::OptionFault::none) {
    return usage_error(console, "undo has no option " + parsed.faulty_word);
  }
  if (parsed.operands.size() > 1) return usage_error(console, "undo takes one directory");
  const bool drop_changes = parsed.has("drop-changes");
  // A missing operand and an empty one are treated alike, so undo "" gets the same message as undo
  // alone.
  const std::string dir = parsed.operands.empty() ? std::string() : parsed.operands.front();
  if (dir.empty()) return usage_error(console, "undo needs the door's directory");
  if (!enter_directory(console, dir)) return kExitRefused;
  DirectoryFiles door_files(console.err);
  // getpwuid gives null for a user id without an account entry, and the number then stands for the
  // name, as in "poolsetup (user 1000)". The name is copied into who at once, because the record
  // lives in storage the next lookup may overwrite.
  const passwd* user = ::getpwuid(::getuid());
  const std::string who =
      std::string("poolsetup (user ") + (user ? user->pw_name : std::to_string(::getuid())) + ")";
  return undo_last_change(door_files.files, drop_changes, who, console.out, console.err);
}

// poolsetup history DIR
int command_history(const std::vector<std::string>& args, SetupConsole& console) {
  if (args.size() != 1) return usage_error(console, "history takes the door's directory");
  if (!enter_directory(console, args[0])) return kExitRefused;
  DirectoryFiles door_files(console.err);
  return print_history(door_files.files, console.out);
}

// "YYMMDDHH" of now, local time, as the door stamps a visit.
std::string now_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // Eight digits and the closing zero fit in 16. 3 September 2025 at 14:20 gives "25090314":
  // minutes are dropped, not rounded.
  char text[16];
  std::strftime(text, sizeof text, "%y%m%d%H", &local);
  return text;
}

int command_check(const std::vector<std::string>& args, SetupConsole& console) {
  CheckSettings settings;
  const files::ParsedCommandLine parsed =
      files::parse_command_line(command_options("check"), args, files::SingleDash::option);
  if (parsed.fault == files::OptionFault::unknown) {
    return usage_error(console, "check has no option " + parsed.faulty_word);
  }
  if (parsed.fault == files::OptionFault::no_value) {
    return usage_error(console, "no value after " + parsed.faulty_word);
  }
  const bool quiet = parsed.has("quiet");
  const bool strict = parsed.has("strict");
  // Without --config the name that CheckSettings starts with is passed back in and stays.
  settings.config_name = parsed.value_of("config", settings.config_name);
  if (parsed.has("user")) {
    const std::string value = parsed.value_of("user");
    // The value is tried as an account name first, so an account whose name is all digits wins
    // over the same number as an id. A name supplies the user id and the group id together.
    const struct passwd* user = ::getpwnam(value.c_str());
    if (user) {
      settings.user_name = value;
      settings.uid = static_cast<long>(user->pw_uid);
      // At most nine digits are taken as a number, which keeps std::stol in range. "1001" without
      // such an account sets uid to 1001 and leaves user_name and gid as CheckSettings has them.
      settings.gid = static_cast<long>(user->pw_gid);
    } else if (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos &&
               value.size() < 10) {
      settings.uid = std::stol(value);
    } else {
      return usage_error(console, "--user takes a user's name or number, not " + value);
    }
  }
  // Only the names parse_board knows are taken. "other", which new accepts, is a usage error here;
  // leaving --board out keeps the board CheckSettings starts with.
  if (parsed.has("board") && !parse_board(parsed.value_of("board"), &settings.board)) {
    return usage_error(console, "--board takes synchronet, enigma, wwiv or mystic");
  }
  if (parsed.operands.size() > 1) return usage_error(console, "check takes one directory");
  const std::string dir = parsed.operands.empty() ? std::string() : parsed.operands.front();
  if (dir.empty()) return usage_error(console, "check needs the door's directory");
  if (!enter_directory(console, dir)) return kExitRefused;
  settings.now_stamp = now_stamp();
  DirectoryFiles door_files(console.err);
  const std::vector<Problem> problems = check_installation(door_files.files, settings);
  int stopping = 0;
  for (const Problem& problem : problems) {
    // Counted even under --quiet, which silences the report but does not change the exit code.
    if (problem.severity == Severity::stops) ++stopping;
    if (!quiet) console.out << format_problem(problem) << "\n";
  }
  if (!quiet) {
    // Five problems of which one is stopping print "1 problem stops the door, 4 would trouble it".
    console.out << "poolsetup check: " << dir << ": " << stopping
                << (stopping == 1 ? " problem stops" : " problems stop") << " the door, "
                << problems.size() - stopping << " would trouble it\n";
  }
  // Four problems that stop nothing give kExitDone, but kExitRefused with --strict, where a single
  // problem of either kind is enough to fail.
  const bool fails = stopping > 0 || (strict && !problems.empty());
  return fails ? kExitRefused : kExitDone;
}

}  // namespace

// args holds the words after the program's name. program itself is needed by new alone, which
// looks for the sample files and pooldoor near it.
int run_poolsetup(const std::string& program, const std::vector<std::string>& args,
                  SetupConsole& console) {
  if (args.empty()) return usage_error(console, "a command belongs on the command line");
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // Only the first word is parsed for --help and --version. first(1) needs a non-empty args, which
  // the check above ensures.
  const files::ParsedCommandLine answer = files::parse_command_line(
      answer_options(), std::span(args).first(1), files::SingleDash::option);
  if (answer.has("help") || command == "help") {
    print_help(console.out);
    return kExitDone;
  }
  if (answer.has("version")) {
    console.out << "poolsetup " << POOL_VERSION << "\n";
    return kExitDone;
  }
  // --help anywhere after the command prints the help and runs nothing, even where it stands in
  // the place of a value: "set DIR sysop --help" changes no setting.
  for (const std::string& arg : rest) {
    if (arg == "--help") {
      print_help(console.out);
      return kExitDone;
    }
  }
  // A DoorExit from any command becomes exit code 1 here, so the commands need not catch it
  // themselves. Other exceptions pass through to the caller.
  try {
    if (command == "new") return command_new(program, rest, console);
    if (command == "schedule") return command_schedule(rest, console);
    if (command == "check") return command_check(rest, console);
    if (command == "set") return command_set(rest, console);
    if (command == "roster") return command_roster(rest, console);
    if (command == "remove") return command_remove(rest, console);
    if (command == "undo") return command_undo(rest, console);
    if (command == "history") return command_history(rest, console);
  } catch (const files::DoorExit&) {
    return kExitRefused;
  }
  // Reached when no name matched, which includes an unknown option given as the first word. Names
  // must match exactly, letter case included.
  return usage_error(console, "no command called " + command);
}

}  // namespace pool::setup
