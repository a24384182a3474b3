#pragma once
// "poolsetup check": every file the door reads, looked at the way the door
// reads it, and each problem reported with its file, its line (or record)
// and what belongs there. A problem "stops" the door when a visit or the
// weekly run would end on it (exit code 99, an early stop, a run refused);
// it "troubles" the door when the door would go on but quietly do the wrong
// thing (a lock already past, a team name that splits into two records, a
// torn record at the end of pool.vpm, a level nobody has).
//
// The checks of one file are pure functions of its bytes, so each can be
// tested, and reused, on its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/door_files.h"
#include "session/configuration.h"

namespace pool::setup {

enum class Severity { stops, troubles };

struct Problem {
  std::string file;
  int line = 0;    // 1-based line of a text file; 0 for the file as a whole
  int record = 0;  // 1-based record of pool.vpm; 0 for none
  Severity severity = Severity::stops;
  std::string message;  // what is wrong and what belongs there
};

// "file:line: error: message" (warning for a problem that troubles).
std::string format_problem(const Problem& problem);

// The board the door runs under, for the security levels it can give.
enum class Board { any, synchronet, enigma, wwiv, mystic };
bool parse_board(std::string_view name, Board* board);
// The security level of the board's sysop (100 for Board::any, the sample's
// level), the level a new door directory gives sysop rights from.
int board_sysop_level(Board board);

struct CheckSettings {
  std::string config_name = "pool.cnf";
  Board board = Board::any;
  std::string now_stamp;  // "YYMMDDHH" of now, for locks already past
  // Whose writing counts: the board's user. -1: the directory's owner when
  // run as root, else the user running the check.
  long uid = -1;
  long gid = -1;          // with uid: the user's group
  std::string user_name;  // as the sysop named the user; empty: uid's name
};

// Line N of the door's own error texts ("line 17 of the configuration ...",
// "line 1: the number of games ..."); 0 when the text names none.
int line_named_in(std::string_view error);

std::vector<Problem> check_configuration_text(std::string_view name, std::string_view bytes,
                                              session::Configuration* config, bool* parsed);
std::vector<Problem> check_options_text(std::string_view bytes, Board board);
// A week file still to be played (read the way the next-week load reads it).
std::vector<Problem> check_week_text(std::string_view name, std::string_view bytes,
                                     std::vector<std::string>* teams, std::string* lock_time);
std::vector<Problem> check_league_text(std::string_view bytes);
// pool.vpm's torn tail (a warning: the door counts whole records only).
std::vector<Problem> check_player_file(std::string_view bytes);
// users.vpm (nothing when missing) by the door's own checks: damaged bytes,
// or no name at all while pool.vpm (nothing when missing) holds player
// records. Each stops the door.
std::vector<Problem> check_roster(const std::optional<std::string>& roster_bytes,
                                  const std::optional<std::string>& pool_bytes,
                                  const std::vector<std::string>& team_names);
// pool.vpm and users.vpm (each nothing when missing) by the door's own
// damage checks, which stop a visit and the weekly run; players left off the
// roster or without a record are warnings. team_names: teams.all's names.
std::vector<Problem> check_players(const std::optional<std::string>& pool_bytes,
                                   const std::optional<std::string>& roster_bytes,
                                   const std::vector<std::string>& team_names);

// pool.jnl, the journal of a commit cut short, when the door would refuse
// it at its next start (damaged, of another version, naming a file no
// commit of the door writes): the door would stop there. config_name: the
// configuration, whose bulletins the journal may name.
std::vector<Problem> check_journal(files::DoorFiles& files, const std::string& config_name);

// Everything, in the current directory (the door's).
std::vector<Problem> check_installation(files::DoorFiles& files, const CheckSettings& settings);

}  // namespace pool::setup
