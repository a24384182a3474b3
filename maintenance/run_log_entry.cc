/*
 * Composes the run log's text for a weekly run, a season reset and a season end; the functions
 * return the text and leave the writing to the caller. Each text opens with who made the change,
 * taken from the session. The weekly one also reads the results and last week's winner files
 * through the pool state, so both must already hold the outcome of the run being logged.
 */
#include "maintenance/run_log_entry.h"

#include <string_view>
#include <vector>

#include "files/text_file.h"
#include "week_files/week_file_names.h"

namespace pool::maintenance {

namespace {

// A newline at the very end adds no empty line, but an empty line in the middle is kept, so later
// lines hold their positions.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return lines;
}

// Who made the change: the sysop at R, or the caller whose visit ran the
// Auto-Magic cycle.
std::string who(visit_state::PoolState& state) {
  const std::string& name = state.session.own_name;
  if (state.session.auto_magic()) return "Auto-Magic at the visit of " + name;
  return name;
}

}  // namespace

std::string week_run_entry(visit_state::PoolState& state, std::int16_t week,
                           const WeekRunValues& values, std::size_t players) {
  std::vector<std::string> results =
      lines_of(files::read_whole_file(state.files, week_files::kResultsFile));
  // results.vpm: a letter per game, then the last game's total.
  if (!results.empty()) results.pop_back();
  // With the lines H, V, T and 45 the total is gone by now, and letters becomes "H V T".
  std::string letters;
  for (const std::string& result : results) letters += (letters.empty() ? "" : " ") + result;
  const std::vector<std::string> winner =
      lines_of(files::read_whole_file(state.files, week_files::kLastWeekWinnerFile));
  std::string entry = who(state) + "  week " + std::to_string(week) + " run: results " +
                      (letters.empty() ? "none" : letters) + ", last game " +
                      std::to_string(values.last_game_total) + "-" +
                      std::to_string(values.last_game_home_score) + "; winner ";
  // The first line is the winner's name, the second the points; an empty file gives "none".
  entry += winner.empty() || winner[0].empty() ? std::string("none") : winner[0];
  if (winner.size() > 1) entry += " (" + winner[1] + " points)";
  entry += "; " + std::to_string(players) + " players scored";
  return entry;
}

// The week comes from the session, so its configuration must already be the reset one.
std::string season_reset_entry(visit_state::PoolState& state) {
  return who(state) + "  season reset: week " + std::to_string(state.session.config.current_week) +
         " loaded";
}

std::string season_end_entry(visit_state::PoolState& state, const std::string& champion,
                             const std::string& money_leader) {
  return who(state) + "  season end: champion " + (champion.empty() ? "none" : champion) +
         ", money leader " + (money_leader.empty() ? "none" : money_leader) +
         " into the hall of fame";
}

}  // namespace pool::maintenance
