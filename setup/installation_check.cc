/*
 * Gathers what would stop the door or trouble its sysop and callers into lists of Problems. The
 * text checks judge bytes handed to them, while check_installation finds the files, probes each
 * for being missing or damaged, and passes on the contents of the sound ones. The configuration is
 * read early because its week, mode and file names decide which later files matter. Team names
 * from teams.all are then carried on to the checks of the week files and of the player records.
 * Messages from the parsers become Problems through line_named_in, which recovers the line they
 * speak of.
 */
#include "setup/installation_check.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "files/digits.h"
#include "files/letter_case.h"
#include "files/staged_file_system.h"
#include "files/text_file.h"
#include "files/text_reader.h"
#include "players/player_file_check.h"
#include "players/player_record.h"
#include "players/roster.h"
#include "session/commit_paths.h"
#include "session/configuration_check.h"
#include "setup/help_bonus.h"
#include "setup/schedule_check.h"
#include "setup/schedule_csv.h"
#include "setup/season_dates.h"
#include "week_files/season_ledger.h"
#include "week_files/teams_file.h"
#include "week_files/week_file.h"
#include "week_files/week_file_names.h"

namespace pool::setup {

namespace {

using session::Configuration;

// The names given here serve both to open the files and to label their problems; check_players
// also strips the player file's name from a message by this spelling.
constexpr const char* kOptionsFile = "options.def";
constexpr const char* kPlayerFile = "pool.vpm";
// In Auto-Magic mode the search for week files ends here, and from this week on no next week's
// file is asked for.
constexpr std::int16_t kLastAutoMagicWeek = 17;

using files::all_digits;
using files::upper;

// The lines of a text as the door's reader sees them (CR LF or LF, up to a
// Ctrl-Z), each whole.
std::vector<std::string> lines_of(std::string_view bytes) {
  std::vector<std::string> lines;
  // Reading with no length limit matters: the callers measure these lines against the door's
  // limits, and a line already cut would never be found too long.
  files::TextReader reader(bytes);
  while (!reader.at_end()) lines.push_back(reader.read_line(std::string::npos));
  return lines;
}

// A "YYMMDDHH" that names a real hour.
bool valid_stamp(std::string_view stamp) {
  // The length and digit tests come first because the cuts below take fixed positions.
  if (stamp.size() != 8 || !all_digits(stamp)) return false;
  // "26091313" becomes the date "2026-09-13" and the time "13:00"; the century is fixed at 20.
  const std::string date = "20" + std::string(stamp.substr(0, 2)) + "-" +
                           std::string(stamp.substr(2, 2)) + "-" + std::string(stamp.substr(4, 2));
  const std::string time = std::string(stamp.substr(6, 2)) + ":00";
  std::string ignored_stamp, ignored_text;
  // lock_stamp decides whether the date and hour exist; its two results are thrown away, as the
  // stamp is already at hand.
  return lock_stamp(date, time, &ignored_stamp, &ignored_text).ok();
}

// The zero after the line is the record number: these problems point at a line, or at the whole
// file when line is 0. Problems about a player record are built by hand instead.
Problem stops(std::string file, int line, std::string message) {
  return {std::move(file), line, 0, Severity::stops, std::move(message)};
}
Problem troubles(std::string file, int line, std::string message) {
  return {std::move(file), line, 0, Severity::troubles, std::move(message)};
}

// One row per board. Two warnings rest on it: a maintenance level above highest is reached by
// nobody, and one below sysop lets ordinary callers in.
struct BoardLevels {
  Board board;
  const char* name;
  int highest;  // the highest level the board gives
  int sysop;    // its sysop's level
};
// parse_board takes its names from this table and check_options_text its limits, so a new board
// needs a row here.
constexpr BoardLevels kBoards[] = {
    {Board::synchronet, "synchronet", 99, 90},
    {Board::enigma, "enigma", 100, 100},
    {Board::wwiv, "wwiv", 255, 255},
    {Board::mystic, "mystic", 255, 255},
};

// Whether uid (with its primary group gid) may write the file, by its mode.
bool writable_by(const struct stat& info, long uid, long gid) {
  // Root passes whatever the mode says.
  if (uid == 0) return true;
  // The first class that fits decides, as in the system's own test: an owner without the write bit
  // is refused even where group or others have it. Extra groups of the user are not considered.
  if (static_cast<long>(info.st_uid) == uid) return info.st_mode & S_IWUSR;
  if (static_cast<long>(info.st_gid) == gid) return info.st_mode & S_IWGRP;
  return info.st_mode & S_IWOTH;
}

// Whether uid may read the file, by its mode.
bool readable_by(const struct stat& info, long uid, long gid) {
  // Follows the same order as writable_by: owner, then group, then others, with no falling through
  // to a later class.
  if (uid == 0) return true;
  if (static_cast<long>(info.st_uid) == uid) return info.st_mode & S_IRUSR;
  if (static_cast<long>(info.st_gid) == gid) return info.st_mode & S_IRGRP;
  return info.st_mode & S_IROTH;
}

// A name as a shell takes it.
std::string shell_word(const std::string& name) {
  // A name made of these characters means itself to a shell and stays unquoted, which keeps the
  // usual commands easy to read. An empty name must be quoted, or the argument would vanish from
  // the command.
  if (!name.empty() && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                              "0123456789._-/+") == std::string::npos) {
    return name;
  }
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote in the name closes the string, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The command that lets user (uid) read and write path, and search it when
// it is a directory.
std::string fix_command(const struct stat& info, long uid, const std::string& user,
                        const std::string& path) {
  // A directory needs x as well, since without it the names inside cannot be reached.
  const std::string rights = S_ISDIR(info.st_mode) ? "u+rwx" : "u+rw";
  std::string chmod = "chmod " + rights + " " + shell_word(path);
  // The owner's bits are enough when the user already owns the file. Otherwise the file must
  // change hands first, because u+ speaks of whoever owns it when chmod runs; && keeps chmod from
  // running after a failed chown.
  if (static_cast<long>(info.st_uid) == uid) return chmod;
  return "chown " + shell_word(user) + " " + shell_word(path) + " && " + chmod;
}

// The data files the door reads or rewrites besides the configuration, the
// players, the week files and the bulletins the configuration names.
constexpr const char* kDataFiles[] = {"options.def", "teams.vpm",  "teams.all",    "results.vpm",
                                      "last.vpm",    "points.vpm", "lastweek.vpm", "high.vpm",
                                      "cash.vpm",    "weekly.vpm", "winners.vpm",  "view.vpm",
                                      "viewold.vpm", "maint.vpm",  "hofpts.vpm",   "hofcash.vpm",
                                      "hof.vpm",     "next.vpm",   "ledger.csv"};

// Takes more by value so that its strings can be moved out rather than copied.
void add_problems(std::vector<Problem>& problems, std::vector<Problem> more) {
  problems.insert(problems.end(), std::make_move_iterator(more.begin()),
                  std::make_move_iterator(more.end()));
}

}  // namespace

std::string format_problem(const Problem& problem) {
  std::string out = problem.file;
  if (problem.line > 0) out += ":" + std::to_string(problem.line);
  if (problem.record > 0) out += ": record " + std::to_string(problem.record);
  out += problem.severity == Severity::stops ? ": error: " : ": warning: ";
  return out + problem.message;
}

// Compares without regard to letter case. On an unknown name it returns false and leaves *board as
// it was.
bool parse_board(std::string_view name, Board* board) {
  const std::string wanted = upper(name);
  for (const BoardLevels& known : kBoards) {
    if (upper(known.name) == wanted) {
      *board = known.board;
      return true;
    }
  }
  return false;
}

int line_named_in(std::string_view error) {
  // The first "line " followed by a number.
  for (std::size_t at = error.find("line "); at != std::string_view::npos;
       at = error.find("line ", at + 1)) {
    int line = 0;
    // Five is the length of "line ", so i starts on the first character after the blank.
    std::size_t i = at + 5;
    for (; i < error.size() && error[i] >= '0' && error[i] <= '9'; ++i) {
      line = line * 10 + (error[i] - '0');
    }
    // True when at least one digit was read, which tells a real number from a word after "line ".
    if (i > at + 5) return line;
  }
  return 0;
}

// Fills *config and sets *parsed; a caller must look at *parsed before using the configuration,
// since a problem in the list does not by itself mean that parsing failed.
std::vector<Problem> check_configuration_text(std::string_view name, std::string_view bytes,
                                              Configuration* config, bool* parsed) {
  std::vector<Problem> problems;
  const std::string file(name);
  std::string error;
  *parsed = session::parse_configuration(bytes, config, &error);
  if (!*parsed) {
    // After a failed parse the fields and lines below cannot be relied on, so this one problem is
    // the whole answer.
    problems.push_back(stops(file, line_named_in(error), error));
    return problems;
  }
  const std::vector<std::string> lines = lines_of(bytes);
  // Takes the 1-based numbers used in messages. It does not check the range, so it may be called
  // only once the parser has accepted the text.
  auto line_text = [&](int line) { return lines[static_cast<std::size_t>(line - 1)]; };
  // An empty name is left to the door's own check at the end, which makes it an error; here only a
  // name of nothing but blanks gets the milder warning.
  if (!config->bbs_name.empty() && config->bbs_name.find_first_not_of(' ') == std::string::npos) {
    problems.push_back(troubles(file, 3,
                                "the board's name is only blanks: the menus' \"Quit to\" item "
                                "names no board"));
  } else if (line_text(3).size() > 21) {
    problems.push_back(troubles(file, 3,
                                "the board's name has more than 21 characters; the door "
                                "shows and keeps the first 21"));
  }
  // Measures the line as written, because the part beyond 25 characters is what makes the name
  // unmatchable.
  if (line_text(14).size() > 25) {
    problems.push_back(troubles(file, 14,
                                "the sysop-by-name has more than 25 characters; the door "
                                "keeps 25, so no caller's whole name matches it"));
  }
  // What the door checks at start-up and stops on, naming the line (an
  // empty line 3 among them).
  for (const session::ConfigurationProblem& problem : session::configuration_problems(*config)) {
    problems.push_back(stops(file, problem.line, problem.text));
  }
  return problems;
}

// A board without a row in the table falls back to 100.
int board_sysop_level(Board board) {
  for (const BoardLevels& known : kBoards) {
    if (known.board == board) return known.sysop;
  }
  return 100;
}

// Judges the maintenance level first for any board, then against the given board's row in the
// table.
std::vector<Problem> check_options_text(std::string_view bytes, Board board) {
  std::vector<Problem> problems;
  session::Options options;
  std::string error;
  if (!session::parse_options(bytes, &options, &error)) {
    problems.push_back(stops(kOptionsFile, std::max(line_named_in(error), 1), error));
    return problems;
  }
  // These two cases hold whatever the board is. A level over 255 can bring a second warning from
  // the loop below, as it also lies above the highest level of the chosen board.
  if (options.sysop_level <= 0) {
    problems.push_back(troubles(kOptionsFile, 1,
                                "level " + std::to_string(options.sysop_level) +
                                    " gives every caller the maintenance menu"));
  } else if (options.sysop_level > 255) {
    problems.push_back(troubles(kOptionsFile, 1,
                                "level " + std::to_string(options.sysop_level) +
                                    ": no board gives a level over 255, so nobody gets the "
                                    "maintenance menu and the week cannot be run"));
  }
  for (const BoardLevels& known : kBoards) {
    // When no row matches the board, the loop adds nothing.
    if (known.board != board) continue;
    const std::string level = "level " + std::to_string(options.sysop_level) + ": ";
    // For synchronet, 120 is above 99 and shuts everyone out, 50 is below 90 and lets callers of
    // level 50 and up in, and 95 passes without a warning.
    if (options.sysop_level > known.highest) {
      problems.push_back(troubles(kOptionsFile, 1,
                                  level + known.name + "'s levels end at " +
                                      std::to_string(known.highest) +
                                      ", so nobody gets the maintenance menu; its sysop has " +
                                      std::to_string(known.sysop)));
    } else if (options.sysop_level > 0 && options.sysop_level < known.sysop) {
      problems.push_back(troubles(kOptionsFile, 1,
                                  level + "below " + known.name + "'s sysop level " +
                                      std::to_string(known.sysop) + ", so callers of level " +
                                      std::to_string(options.sysop_level) +
                                      " and up get the maintenance menu"));
    }
  }
  // Any answer other than the two exact ones lands here; the text is quoted as read so that the
  // sysop can see what differs.
  if (options.goodbye.is(session::YesNo::other)) {
    problems.push_back(troubles(kOptionsFile, 2,
                                "\"" + options.goodbye.text() +
                                    "\" is neither Y nor N (compared exactly): G does nothing"));
  }
  return problems;
}

// Appends each team, in the order of the lines, to *teams and hands back the lock. Both stay
// untouched when the file cannot be parsed or has no games, so a caller that passes them empty can
// tell that case by an empty lock.
std::vector<Problem> check_week_text(std::string_view name, std::string_view bytes,
                                     std::vector<std::string>* teams, std::string* lock_time) {
  std::vector<Problem> problems;
  const std::string file(name);
  week_files::WeekFile week;
  if (const files::Status status =
          week_files::parse_week_file(bytes, week_files::kNextWeekLoad, &week);
      !status.ok()) {
    problems.push_back(stops(file, line_named_in(status.message()), status.message()));
    return problems;
  }
  // Ends here because there would be no team lines to walk.
  if (week.games < 1) {
    problems.push_back(
        stops(file, 1, std::to_string(week.games) + " games: a week has 1 to 14 games"));
    return problems;
  }
  *lock_time = week.lock_time;
  // A bad stamp is a warning and the check goes on; the lock is still handed out, so the caller
  // must test it again before comparing it.
  if (!valid_stamp(week.lock_time)) {
    problems.push_back(
        troubles(file, 2, "the lock \"" + week.lock_time + "\" is not a date and hour YYMMDDHH"));
  }
  if (week.lock_text.empty()) {
    problems.push_back(troubles(file, 3,
                                "the lock text is empty: callers read when picking "
                                "locks here (\"Sunday, Sep 13 at 1:00 PM\")"));
  }
  // The names as the season reset keeps them (14 characters) and as the
  // next-week load keeps them (25) differ for a longer name.
  const std::vector<std::string> lines = lines_of(bytes);
  // Maps each name in capitals to the line where it was last seen.
  std::map<std::string, int> playing;
  for (int game = 0; game < week.games; ++game) {
    for (int side = 0; side < 2; ++side) {
      const int line = 4 + 2 * game + side;
      // The raw line is used, not the parsed name, so that a name over the limit still shows its
      // full length.
      const std::string& whole = lines[static_cast<std::size_t>(line - 1)];
      if (whole.size() > kMostTeamNameChars) {
        problems.push_back(troubles(file, line,
                                    "\"" + whole + "\" has more than " +
                                        std::to_string(kMostTeamNameChars) +
                                        " characters: it splits into two team "
                                        "records and shows cut in next week's picks"));
      }
      // Catches a line of nothing but blanks as well as an empty one.
      if (whole.find_first_not_of(' ') == std::string::npos) {
        problems.push_back(stops(file, line, "the team's name is empty"));
      }
      const std::string key = upper(whole);
      if (const auto seen = playing.find(key); seen != playing.end()) {
        problems.push_back(troubles(file, line,
                                    "\"" + whole +
                                        "\" plays twice this week (also "
                                        "line " +
                                        std::to_string(seen->second) + ")"));
      }
      playing[key] = line;
      // Added even when the name was faulted, because the caller works out the line number from
      // the position in this list.
      teams->push_back(whole);
    }
  }
  return problems;
}

// Checks lengths alone; whether the week files' teams appear in this list is tested by
// check_installation.
std::vector<Problem> check_league_text(std::string_view bytes) {
  std::vector<Problem> problems;
  const std::vector<std::string> lines = lines_of(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].size() > kMostTeamNameChars) {
      problems.push_back(troubles(week_files::kLeagueTeamsFile, static_cast<int>(i + 1),
                                  "\"" + lines[i] + "\" has more than " +
                                      std::to_string(kMostTeamNameChars) +
                                      " characters: it would split into two team records"));
    }
  }
  return problems;
}

namespace {

// The roster's names as the door reads them (each cut to 25).
std::vector<std::string> roster_names(const std::optional<std::string>& roster_bytes) {
  // A missing roster and an empty one both give an empty list; a caller that must tell them apart
  // has to look at the optional itself.
  std::vector<std::string> roster;
  if (roster_bytes) {
    files::TextReader reader(*roster_bytes);
    while (!reader.at_end()) roster.push_back(reader.read_line(players::kNameLength));
  }
  return roster;
}

}  // namespace

// Looks only at the length of the file. An empty file, or one of whole records, gives no problem.
std::vector<Problem> check_player_file(std::string_view bytes) {
  std::vector<Problem> problems;
  const std::size_t size = players::kRecordSize;
  if (const std::size_t tail = bytes.size() % size; tail != 0) {
    // The torn record is the one after the whole ones: three whole records and a few bytes more
    // are reported as record 4.
    problems.push_back({kPlayerFile, 0, static_cast<int>(bytes.size() / size + 1),
                        Severity::troubles,
                        "torn: " + std::to_string(bytes.size()) + " bytes end in " +
                            std::to_string(tail) + " bytes of a record of " + std::to_string(size) +
                            " (a write cut short); the door counts whole records only"});
  }
  return problems;
}

// Looks for damage in the roster by itself first, and only when that finds none and the roster has
// no names does it turn to the player records for a sign of lost players.
std::vector<Problem> check_roster(const std::optional<std::string>& roster_bytes,
                                  const std::optional<std::string>& pool_bytes,
                                  const std::vector<std::string>& team_names) {
  const std::string roster_file = players::kRosterFile;
  const std::string prefix = roster_file + ": ";
  std::optional<std::string> damage;
  if (roster_bytes) damage = players::roster_damage(*roster_bytes);
  if (!damage && pool_bytes && roster_names(roster_bytes).empty()) {
    // No name at all: the door's check of the records says whether
    // pool.vpm holds players the roster has lost.
    const players::PlayerFileCheck check =
        players::check_player_file(pool_bytes, {}, team_names, !roster_bytes);
    // With an empty roster this check can also find damage in the records themselves. Only a
    // message that begins with the roster's name is taken here; the rest is left to check_players.
    if (check.damage && check.damage->starts_with(prefix)) damage = check.damage;
  }
  if (!damage) return {};
  std::string text = *damage;
  // format_problem puts the file's name in front again, so it is removed here to keep it from
  // appearing twice.
  if (text.starts_with(prefix)) text.erase(0, prefix.size());
  return {stops(roster_file, line_named_in(text), text)};
}

// Either file may be absent, which is passed on as an empty optional rather than as empty bytes.
std::vector<Problem> check_players(const std::optional<std::string>& pool_bytes,
                                   const std::optional<std::string>& roster_bytes,
                                   const std::vector<std::string>& team_names) {
  const std::string roster_file = players::kRosterFile;
  // The door's own checks, which stop a visit and the weekly run.
  std::vector<Problem> problems = check_roster(roster_bytes, pool_bytes, team_names);
  // A damaged roster ends the check, because comparing records with unreliable names would bury
  // the real cause under false mismatches.
  if (!problems.empty()) return problems;
  const std::vector<std::string> roster = roster_names(roster_bytes);
  const players::PlayerFileCheck check = players::check_player_file(pool_bytes, roster, team_names);
  if (check.damage) {
    std::string text = *check.damage;
    // The 2 added to the name's length covers the colon and the blank.
    if (text.starts_with(std::string(kPlayerFile) + ": "))
      text.erase(0, std::strlen(kPlayerFile) + 2);
    int record = 0;
    // Reads the number after the first "record " in the message; without digits there it stays 0
    // and the problem names no record.
    if (const std::size_t at = text.find("record "); at != std::string::npos) {
      for (std::size_t i = at + 7; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        record = record * 10 + (text[i] - '0');
      }
    }
    problems.push_back({kPlayerFile, 0, record, Severity::stops, text});
  }
  // The two lists are the two directions of the comparison: records whose player is not on the
  // roster, and roster names that have no record. Both are warnings filed under the roster.
  if (!check.off_roster.empty()) {
    problems.push_back(troubles(roster_file, 0,
                                "players with a record in pool.vpm are not on it, so the weekly "
                                "run does not score them: " +
                                    players::listed_names(check.off_roster)));
  }
  if (!check.missing.empty()) {
    problems.push_back(troubles(roster_file, 0,
                                "names without a record in pool.vpm (enrolled anew with $1000 at "
                                "their next visit): " +
                                    players::listed_names(check.missing)));
  }
  // A torn end is added after the other findings and does not replace them.
  if (pool_bytes) add_problems(problems, check_player_file(*pool_bytes));
  return problems;
}

// Compares the journal with the paths that a commit under this configuration may touch, which is
// why the configuration's name is needed.
std::vector<Problem> check_journal(files::DoorFiles& files, const std::string& config_name) {
  const files::Status journal =
      files::check_journal(files.system(), session::commit_paths(files, config_name));
  if (journal.ok()) return {};
  std::string message = journal.message();
  const std::string prefix = std::string(files::kJournalFile) + " ";
  // The message opens with the journal's own name, which format_problem will print again.
  if (message.starts_with(prefix)) message.erase(0, prefix.size());
  return {stops(files::kJournalFile, line_named_in(message),
                message + ": the door stops at its start and renames or removes nothing")};
}

// Works on the current directory and gathers problems as it goes, so one fault does not hide the
// next. The order matters: the user is settled before any permission is judged, files are probed
// before they are read, and the configuration comes before what depends on it.
std::vector<Problem> check_installation(files::DoorFiles& files, const CheckSettings& settings) {
  std::vector<Problem> problems;
  auto add = [&](std::vector<Problem> more) {
    problems.insert(problems.end(), std::make_move_iterator(more.begin()),
                    std::make_move_iterator(more.end()));
  };

  // Whose reading and writing counts.
  struct stat dir_info {};
  ::stat(".", &dir_info);
  long uid = settings.uid;
  long gid = settings.gid;
  // A negative uid means that none was given. Run by root, the check takes the directory's owner
  // and group, since root could read and write anything and would find no fault: in a directory
  // owned by uid 1001, user 1001 is judged. Otherwise it judges whoever runs it.
  if (uid < 0) {
    uid = ::geteuid() == 0 ? static_cast<long>(dir_info.st_uid) : static_cast<long>(::geteuid());
    gid = ::geteuid() == 0 ? static_cast<long>(dir_info.st_gid) : static_cast<long>(::getegid());
  }
  std::string user = settings.user_name;
  if (user.empty()) {
    // A uid without an account entry is shown as its number, which chown accepts as well.
    const struct passwd* entry = ::getpwuid(static_cast<uid_t>(uid));
    user = entry ? entry->pw_name : std::to_string(uid);
  }
  const std::string whose = "the board's user " + user + " (uid " + std::to_string(uid) + ")";
  // The fixes name whole paths: they are typed in another directory.
  char cwd[4096];
  const std::string here = ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string(".");
  // Puts the current directory in front of a relative path and leaves an absolute one alone.
  auto where = [&here](const std::string& path) {
    return path.starts_with("/") ? path : here + "/" + path;
  };
  // Writing in the directory itself counts because creating and renaming files needs that right,
  // whatever the modes of the files are.
  if (!writable_by(dir_info, uid, gid)) {
    problems.push_back(stops(".", 0,
                             "the door's directory is not writable by " + whose +
                                 ": the door creates and renames its files here; " +
                                 fix_command(dir_info, uid, user, here)));
  }
  add(check_journal(files, settings.config_name));

  // Every file the door reads, as the door's open finds it (in any letter
  // case, through a link): a directory or a file the board's user cannot
  // read stops the door where it reads it. Each is reported once and then
  // left alone, so the check itself never stops on it.
  enum class Standing { missing, sound, damaged };
  // Kept under the name in capitals, so that two spellings of one file share an entry and its
  // problem is added once.
  std::map<std::string, Standing> standings;
  // Returns the file's standing and, the first time, adds a problem if it is damaged. A missing
  // file is not reported here, since whether that matters depends on the file; the callers decide.
  auto probe = [&](std::string_view name) {
    const std::string key = upper(name);
    if (const auto known = standings.find(key); known != standings.end()) return known->second;
    const std::string path = files.resolve_name(name);
    struct stat info {};
    Standing standing = Standing::sound;
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
      // Nothing at the path counts as missing, while another failure, such as a directory on the
      // way that may not be searched, is damage. errno still belongs to stat here, as nothing has
      // run in between.
      standing = errno == ENOENT || errno == ENOTDIR || path.empty() ? Standing::missing
                                                                     : Standing::damaged;
      if (standing == Standing::damaged) {
        problems.push_back(
            stops(path, 0, std::string("cannot be looked at: ") + std::strerror(errno)));
      }
    } else if (S_ISDIR(info.st_mode)) {
      standing = Standing::damaged;
      problems.push_back(stops(path, 0,
                               "a directory stands where the door reads and writes this file; "
                               "the door stops on it"));
    } else if (!S_ISREG(info.st_mode)) {
      standing = Standing::damaged;
      problems.push_back(stops(path, 0, "not a plain file: the door reads and writes a file here"));
    } else if (!readable_by(info, uid, gid) || ::access(path.c_str(), R_OK) != 0) {
      // Two questions: readable_by judges the board's user by the mode, and access asks whether
      // this very process may read the file. The second is needed because the check goes on to
      // read it.
      standing = Standing::damaged;
      problems.push_back(stops(path, 0,
                               whose + " cannot read it, and the door stops on it; " +
                                   fix_command(info, uid, user, where(path))));
    }
    standings[key] = standing;
    return standing;
  };
  // A damaged file is neither present nor missing, so branches that ask both questions pass over
  // it; probe has already reported it.
  auto present = [&](std::string_view name) { return probe(name) == Standing::sound; };
  auto missing = [&](std::string_view name) { return probe(name) == Standing::missing; };
  auto read = [&](std::string_view name) { return files::read_whole_file(files, name); };

  // The configuration and options.def.
  Configuration config;
  bool parsed = false;
  // Damage is the third case, without a branch: parsed then stays false and the checks that need
  // the configuration are skipped.
  if (missing(settings.config_name)) {
    problems.push_back(
        stops(settings.config_name, 0, "missing: the configuration belongs here (poolsetup new)"));
  } else if (present(settings.config_name)) {
    add(check_configuration_text(settings.config_name, read(settings.config_name), &config,
                                 &parsed));
  }
  if (missing(kOptionsFile)) {
    problems.push_back(
        stops(kOptionsFile, 0, "missing: two lines belong here, the sysop level and Y or N"));
  } else if (present(kOptionsFile)) {
    add(check_options_text(read(kOptionsFile), settings.board));
  }
  // Called for the report alone: a damaged file is noted, while a missing one passes here.
  for (const char* name : kDataFiles) probe(name);

  std::vector<std::string> league_names;  // teams.all as written, for the team records
  // Week, mode, file names and bonus all come from the configuration, so nothing inside is judged
  // without a parsed one.
  if (parsed) {
    // Display files and bulletins the configuration names.
    const std::pair<int, const std::string*> shown[] = {{4, &config.welcome_screen},
                                                        {5, &config.closing_screen},
                                                        {10, &config.news_bulletin.text()}};
    // The number beside each name is its line in the configuration, which the problem then points
    // at.
    for (const auto& [line, name] : shown) {
      // "NONE" in any letter case names no file.
      if (line == 10 && !config.news_bulletin.is(session::NewsFile::file)) continue;
      // A missing display file is a warning, as callers merely see nothing in its place.
      if (name->empty() || !files.exists(*name)) {
        problems.push_back(troubles(settings.config_name, line,
                                    "the display file \"" + *name +
                                        "\" is missing: callers "
                                        "see nothing there"));
      }
    }
    for (const char* help : {"help", "help2"}) {
      if (!files.exists(help)) {
        problems.push_back(troubles(help, 0, "missing: the H command shows nothing"));
      }
    }
    for (const char* help : kHelpFiles) {
      if (!files.exists(help)) continue;
      const std::optional<HelpBonus> bonus = find_help_bonus(read(help));
      // A help file without the sentence gives no bonus and no warning. With 5 configured and "3
      // bonus points" in the help, the problem points at the sentence's line.
      if (bonus && bonus->figure != config.bonus_points) {
        problems.push_back(
            troubles(help, bonus->line,
                     "the help gives " + std::to_string(bonus->figure) + " bonus points, but " +
                         settings.config_name + " line 15 gives " +
                         std::to_string(config.bonus_points) + " (poolsetup set DIR bonus " +
                         std::to_string(config.bonus_points) + " writes the figure here)"));
      }
    }
    const std::pair<int, const std::string*> written[] = {
        {7, &config.scores_bulletin}, {8, &config.cash_bulletin}, {9, &config.winners_bulletin}};
    for (const auto& [line, name] : written) {
      const std::string path = files.resolve_name(*name);
      const std::size_t slash = path.rfind('/');
      // "/text/scores" gives "/text" and a bare "scores" gives "."; for "/scores" the cut leaves
      // nothing, which is turned into "/" below.
      const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
      if (name->empty() || !files.system().is_directory(dir.empty() ? "/" : dir)) {
        problems.push_back(stops(settings.config_name, line,
                                 "the bulletin \"" + *name +
                                     "\" is in no directory there: the "
                                     "weekly run cannot write it"));
      } else {
        // A bulletin not yet there is fine, as the run writes it; one that exists must still be a
        // readable plain file.
        probe(*name);
      }
    }

    // The week files: the one the season starts from, or the next one, and
    // every one still to come.
    const bool auto_magic = config.cycle_days > 0;
    // A lock of eight zeros in a running week marks the end of the season, after which no next
    // week is needed.
    const bool season_over = config.current_week > 0 && config.lock_time == "00000000";
    // Right for a season under way; before its first week the value is replaced just below.
    int first_to_come = config.current_week + 1;
    if (config.current_week == 0) {
      std::string start = config.season_start;
      // The start may be written with or without the word: "Week12" and "12" both lead to week 12.
      if (upper(start.substr(0, 4)) == "WEEK") start.erase(0, 4);
      // Auto-Magic mode starts at week 1 whatever the start says, and so does a start that is not
      // a number. Cutting to four digits keeps stoi within its range.
      first_to_come = auto_magic ? 1 : all_digits(start) ? std::stoi(start.substr(0, 4)) : 1;
      const std::string name = week_files::week_file_name(first_to_come);
      if (missing(name)) {
        problems.push_back(stops(name, 0,
                                 "missing: the next visit starts the season from it "
                                 "(poolsetup schedule writes the weeks)"));
      }
    } else if (!season_over && !(auto_magic && config.current_week >= kLastAutoMagicWeek)) {
      const std::string name = week_files::week_file_name(first_to_come);
      if (missing(name)) {
        // The same gap weighs differently: the automatic run stops the door, while in manual mode
        // the maintenance menu merely cannot run the week yet.
        if (auto_magic) {
          problems.push_back(stops(name, 0,
                                   "missing: the Auto-Magic run of week " +
                                       std::to_string(config.current_week) +
                                       " stops the door without it"));
        } else {
          problems.push_back(troubles(name, 0,
                                      "missing: the maintenance menu cannot run week " +
                                          std::to_string(config.current_week) +
                                          " until the next week's games are there"));
        }
      }
    }
    std::vector<std::string> league;
    if (present(week_files::kLeagueTeamsFile)) {
      const std::string bytes = read(week_files::kLeagueTeamsFile);
      add(check_league_text(bytes));
      for (const std::string& team : lines_of(bytes)) {
        // league holds the capitals that the week files' teams are compared with. league_names
        // holds both spellings, because the player records are checked against names as written
        // and in capitals.
        league.push_back(upper(team));
        league_names.push_back(team);
        league_names.push_back(upper(team));
      }
    } else if (missing(week_files::kLeagueTeamsFile)) {
      problems.push_back(troubles(week_files::kLeagueTeamsFile, 0,
                                  "missing: every team of the league belongs here, one a line"));
    }
    std::string previous_lock;
    std::string previous_name;
    const int last_week = auto_magic ? kLastAutoMagicWeek : 999;
    // Goes through the weeks in order and ends at the first file that is missing or damaged, so
    // files beyond a gap are not looked at here.
    for (int week = std::max(first_to_come, 1); week <= last_week; ++week) {
      const std::string name = week_files::week_file_name(week);
      if (!present(name)) break;
      std::vector<std::string> teams;
      std::string lock;
      add(check_week_text(name, read(name), &teams, &lock));
      // An invalid lock was already reported by check_week_text; it is kept out of the
      // comparisons, which would mean nothing for it.
      if (!lock.empty() && valid_stamp(lock)) {
        // Eight digits from year down to hour sort as text in the order of time, so "26091313"
        // comes before "26092013". Without a now_stamp this test is skipped.
        if (!settings.now_stamp.empty() && lock < settings.now_stamp) {
          problems.push_back(troubles(name, 2,
                                      "the lock, " + lock_in_words(lock, true) +
                                          ", is already past: picking locks as soon as "
                                          "the week is loaded"));
        }
        // Equal locks are reported too. The comparison is with the last week that had a valid
        // lock, which need not be the week just before.
        if (!previous_lock.empty() && lock <= previous_lock) {
          problems.push_back(troubles(name, 2,
                                      "the lock, " + lock_in_words(lock, true) + ", is not after " +
                                          previous_name + "'s (" +
                                          lock_in_words(previous_lock, true) + ")"));
        }
        // Moves on even after a lock out of order, so the next week is measured against this one.
        previous_lock = lock;
        previous_name = name;
      }
      // With no league list there is nothing to compare with, and each team would be reported as
      // unknown.
      if (!league.empty()) {
        for (std::size_t i = 0; i < teams.size(); ++i) {
          if (std::find(league.begin(), league.end(), upper(teams[i])) == league.end()) {
            problems.push_back(troubles(name, static_cast<int>(4 + i),
                                        "\"" + teams[i] + "\" is not in teams.all"));
          }
        }
      }
    }
    // The schedule's slips over the weeks to come, when this process can
    // read every one of them (a damaged one is reported above).
    bool weeks_readable = true;
    for (int week = std::max(first_to_come, 1); week <= 999; ++week) {
      const std::string path = files.resolve_name(week_files::week_file_name(week));
      struct stat info {};
      // Ends at the first week that does not exist. After any other failure info is still all
      // zeros, so the test for a plain file below fails and the weeks count as unreadable.
      if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) break;
      if (!S_ISREG(info.st_mode) || ::access(path.c_str(), R_OK) != 0) weeks_readable = false;
      if (!weeks_readable) break;
    }
    // Given up as a whole if one week cannot be read, since the schedule check reads the files by
    // itself.
    if (weeks_readable) add(check_schedule_warnings(files, std::max(first_to_come, 1)));
    // This week's games, which the pick sheets read, and the winners by
    // week, without which the maintenance menu refuses the run.
    if (config.current_week > 0 && !season_over) {
      if (missing(week_files::kTeamsFile)) {
        problems.push_back(stops(week_files::kTeamsFile, 0,
                                 "missing: the pick sheets read this week's games from it"));
      } else if (present(week_files::kTeamsFile) && config.games_this_week >= 1 &&
                 config.games_this_week <= 14) {
        if (const std::optional<std::string> damage = week_files::teams_file_damage(
                read(week_files::kTeamsFile), config.games_this_week)) {
          std::string text = *damage;
          const std::string prefix = std::string(week_files::kTeamsFile) + ": ";
          if (text.starts_with(prefix)) text.erase(0, prefix.size());
          // "line 18 of the configuration" is no line of teams.vpm.
          const int line =
              text.find(" of the configuration") == std::string::npos ? line_named_in(text) : 0;
          problems.push_back(stops(week_files::kTeamsFile, line, text));
        }
      }
      if (missing(week_files::kWeeklyWinnersFile)) {
        problems.push_back(stops(week_files::kWeeklyWinnersFile, 0,
                                 "missing: the maintenance menu refuses the weekly run "
                                 "without the winners by week (\"Error, the file Weekly.VPM "
                                 "does not exist!\")"));
      }
    }
    // Picking locks at the next visit when the lock is past.
    if (config.current_week > 0 && !season_over && !auto_magic &&
        config.lock_state.is(session::LockState::unlocked) && valid_stamp(config.lock_time) &&
        !settings.now_stamp.empty() && config.lock_time <= settings.now_stamp) {
      problems.push_back(troubles(settings.config_name, 22,
                                  "the lock, " + lock_in_words(config.lock_time, true) +
                                      ", is already past: the next visit locks picking"));
    }
  }

  // The leaders beside the menu and last week's results: the season's
  // leader brings last week's winner with it, and last week's winner the
  // results, their sentences and the last game's points (L).
  if (present(week_files::kSeasonLeaderFile) && missing(week_files::kLastWeekWinnerFile)) {
    problems.push_back(stops(week_files::kLastWeekWinnerFile, 0,
                             "missing beside high.vpm: the main menu shows last week's "
                             "winner from it, and the door stops without it"));
  }
  if (present(week_files::kLastWeekWinnerFile)) {
    for (const char* name : {week_files::kResultsFile, week_files::kResultSentencesFile,
                             week_files::kLastGamePointsFile}) {
      // A damaged file is not reported again here, as probe has already done so.
      if (missing(name)) {
        problems.push_back(stops(name, 0,
                                 "missing beside lastweek.vpm: last week's results (L) read "
                                 "it, and the door stops without it"));
      }
    }
  }

  // The season's ledger: the next run adds to it and stops on a damaged
  // one.
  if (present(week_files::kLedgerFile)) {
    std::vector<week_files::LedgerWeek> weeks;
    std::string error;
    if (!week_files::parse_ledger(read(week_files::kLedgerFile), &weeks, &error)) {
      const std::string prefix = std::string(week_files::kLedgerFile) + " line ";
      const int line = line_named_in(error);
      if (error.starts_with(prefix)) error.erase(0, error.find(": ") + 2);
      problems.push_back(stops(week_files::kLedgerFile, line,
                               error + "; the weekly run stops on it (a spreadsheet that saved "
                                       "it again may have changed it)"));
    }
  }

  {
    std::optional<std::string> pool_bytes;
    std::optional<std::string> roster_bytes;
    // Left empty when the file is missing or damaged; the standings asked for next tell the two
    // apart.
    if (present(kPlayerFile)) pool_bytes = read(kPlayerFile);
    if (present(players::kRosterFile)) roster_bytes = read(players::kRosterFile);
    const bool damaged =
        probe(kPlayerFile) == Standing::damaged || probe(players::kRosterFile) == Standing::damaged;
    // With one of the two damaged, the other would seem to be full of strangers, so the pair is
    // skipped. With neither there, no player has enrolled yet and there is nothing to compare.
    if (!damaged && (pool_bytes || roster_bytes)) {
      add(check_players(pool_bytes, roster_bytes, league_names));
    }
  }

  // Files the door writes in place (the others it replaces by renaming,
  // which the directory's permission allows).
  for (const std::string& name : {std::string(kPlayerFile), std::string(players::kRosterFile),
                                  std::string(files::kLockFile), std::string("$door.err")}) {
    // A file not there yet is no problem, as making it needs the directory's permission, judged at
    // the start.
    if (!files.exists(name)) continue;
    const std::string path = files.resolve_name(name);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) continue;
    // Judged for the board's user by the mode, not for this process, which may be running as root.
    // The problem carries the short name, while the command carries the whole path as found on
    // disk.
    if (!writable_by(info, uid, gid)) {
      problems.push_back(
          stops(name, 0, whose + " cannot write it; " + fix_command(info, uid, user, where(path))));
    }
  }
  return problems;
}

}  // namespace pool::setup
