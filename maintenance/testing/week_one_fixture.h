#pragma once
// For the season tests: the sample installation's week files laid out in
// the current directory as a season's first week leaves them: a record for
// every team of the league (as the season reset makes them) and two
// players, ANN and BOB.

#include <filesystem>
#include <string>
#include <string_view>

#include "files/door_files.h"
#include "files/letter_case.h"
#include "players/player_record.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "session/configuration.h"
#include "testing/door_fixture.h"
#include "testing/sample_configuration.h"
#include "week_files/week_file.h"
#include "week_files/week_file_store.h"

namespace pool::maintenance::testing {

// Copies WEEK1 to WEEK17 and teams.all from sample/, writes week 1's
// configuration (pool.cnf), teams.vpm, weekly.vpm's header, the empty
// bulletins and leader files and maint.vpm (today, cycle_days).
inline session::Configuration lay_out_week_one(files::DoorFiles& files, std::int16_t cycle_days,
                                               std::string_view today) {
  namespace fs = std::filesystem;
  const fs::path sample = fs::path(POOL_SOURCE_DIR) / "sample";
  for (int week = 1; week <= 17; ++week) {
    fs::copy_file(sample / ("WEEK" + std::to_string(week)), "WEEK" + std::to_string(week));
  }
  fs::copy_file(sample / "teams.all", "teams.all");

  const week_files::WeekFile week_one =
      week_files::read_week_file(files, "WEEK1", week_files::kNextWeekLoad);
  session::Configuration config = pool::testing::sample_configuration();
  config.early_picking = "Y";
  config.current_week = 1;
  config.games_this_week = week_one.games;
  config.lock_time = week_one.lock_time;
  config.lock_text = week_one.lock_text;
  config.lock_state = "UNLOCKED";
  config.cycle_days = cycle_days;
  config.season_start = "WEEK1";
  pool::testing::write_file("pool.cnf", session::format_configuration(config));

  week_files::TeamsOfWeek teams;
  for (const week_files::Matchup& game : week_one.games_teams) {
    teams.push_back(
        {game.visitor, week_files::kNewTeamRecord, game.home, week_files::kNewTeamRecord});
  }
  week_files::write_teams_of_week(files, teams);
  week_files::write_weekly_header(files);
  week_files::write_empty_bulletins(files, config.scores_bulletin, config.cash_bulletin);
  for (const char* name : {"results.vpm", "high.vpm", "cash.vpm", "lastweek.vpm"}) {
    pool::testing::write_file(name, "");
  }
  pool::testing::write_file("maint.vpm",
                            pool::testing::crlf_lines({today, std::to_string(cycle_days)}));

  players::PlayerStore store(files);
  for (const std::string& name : week_files::read_league_teams(files)) {
    players::PlayerRecord team = players::blank_record();
    team.name = name;
    files::upcase(team.name);
    team.picks[0] = "A";
    store.append(team);
  }
  for (const char* name : {"ANN", "BOB"}) {
    players::PlayerRecord record = players::blank_record();
    record.name = name;
    store.append(record);
    players::add_roster_name(files, name);
  }
  return config;
}

}  // namespace pool::maintenance::testing
