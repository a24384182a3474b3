#pragma once
// The week's settlement as one function of plain inputs: every roster
// player scored and settled in the records of pool.vpm where they lie, both
// standings bulletins made and ranked, the weekly winner and the leaders,
// the winners by week, the teams' records, the next week loaded (or the
// season marked over) and last week's listing with the results. No file, no
// lock, no screen and no clock: the run (weekly_processing.cc) loads what it
// reads before and commits what it returns after, and draws its progress
// from the steps returned.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maintenance/random_draws.h"
#include "maintenance/week_run_values.h"
#include "session/configuration.h"
#include "week_files/week_file.h"

namespace pool::maintenance {

struct WeekInputs {
  // The configuration as it stands (written again with the next week's
  // lines) and the values of it the settlement reads.
  session::Configuration config;
  std::int16_t week = 0;            // line 17
  std::int16_t games = 0;           // line 18
  std::int16_t bonus = 0;           // line 15
  std::int16_t min_games = 0;       // line 16
  bool reset_to_home = false;       // line 11 is HOME
  bool auto_magic = false;          // the results are drawn
  bool season_ending = false;       // no next week: the season is marked over
  bool bulletins_one_file = false;  // lines 7 and 8 name one file
  std::string config_file_name;

  // The roster (users.vpm) in order, and the caller who runs the week: a
  // name enrolled during the run adds the caller to the roster, as every
  // enrolment does, when the caller is not on it.
  std::vector<std::string> roster;
  std::string own_name;
  bool own_name_on_roster = false;

  // results.tmp as entered (manual mode); in Auto-Magic mode the results
  // are drawn with draws from the teams' records instead.
  std::string results_entry;
  RandomDraws* draws = nullptr;
  bool results_file_exists = false;  // results.vpm is there, to be replaced
  WeekRunValues values;

  std::string teams_text;                         // teams.vpm
  std::string ledger_text;                        // ledger.csv ("" when there is none)
  std::optional<week_files::WeekFile> next_week;  // the next week file, read whole
  std::string weekly_winners_text;                // weekly.vpm
};

// One thing the run shows, in order.
struct ProgressStep {
  enum class Kind { text, line, new_line, wait, dots, computing };
  Kind kind = Kind::text;
  std::string text;        // text, line
  std::int32_t count = 0;  // wait: milliseconds; dots: how many "."
  // computing: "Computing NAME" on a line of its own for every name of the
  // roster walked, in order.
};

// One change of a file, in the order the run stages them.
struct FileChange {
  enum class Kind { write, remove, rename, write_pool };
  Kind kind = Kind::write;
  std::string name;
  // write: the file's bytes; rename: the new name; write_pool: pool.vpm
  // written with the settled records (settle_week's pool).
  std::string bytes_or_target;
};

struct WeekOutcome {
  // The message the run ends on (the door's fatal error), when the week
  // cannot be settled: nothing of the outcome is to be committed then but
  // the progress up to it is shown.
  std::optional<std::string> fatal;
  std::vector<ProgressStep> progress;
  // Every file written, removed or renamed, pool.vpm among them (its bytes
  // are the records settled, handed back in pool).
  std::vector<FileChange> changes;
  // The roster walked (the computing steps' names): the input roster and any
  // name the run's enrolments added to it.
  std::vector<std::string> roster_added;
  // A record was enrolled: the run adds the caller to the roster, as every
  // enrolment does (nothing when the caller is on it; a left-over
  // users.bak goes either way).
  bool add_own_name_to_roster = false;
  session::Configuration config;  // as the run leaves it
  WeekRunValues values;
  std::optional<std::string> winner;
  // The caller's record at the end of the run, which the visit goes on
  // with.
  std::int32_t own_record_no = -1;
};

// Settles the week over pool, the bytes of pool.vpm, changed in place (its
// records settled, enrolled ones added): the outcome's last change writes
// them.
WeekOutcome settle_week(const WeekInputs& inputs, std::string& pool);

}  // namespace pool::maintenance
