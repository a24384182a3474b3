/*
 * Lays out a small door directory and runs one visit over it: the configuration and screens go to
 * disk first, then optionally a player, and the visit reads them back by file name.
 */
#include "door/visit_test_support.h"

#include "door/visit_flow.h"
#include "players/player_record.h"

namespace pool::door::testing {

session::Configuration visit_test_configuration() {
  session::Configuration config;
  config.door_driver = "BIOS";
  config.bbs_name = "Test Board";
  config.welcome_screen = "welcome.ans";
  config.closing_screen = "closing.ans";
  config.early_picking = "N";
  config.scores_bulletin = "scores.bul";
  config.cash_bulletin = "cash.bul";
  config.winners_bulletin = "winners.bul";
  config.news_bulletin = "news.txt";
  config.reset_picks = "HOME";
  config.lock_state = "UNLOCKED";
  config.sysop_name = "Sam Sysop";
  config.remote_sysop = "NONAME";
  config.bonus_points = 3;
  config.min_games = 1;
  config.current_week = 1;
  config.games_this_week = 3;
  config.cycle_days = 0;
  config.season_start = "WEEK1";
  config.pool_type = "Pro Football";
  config.lock_time = "99123113";
  config.visit_stamp = "00000000";
  config.lock_text = "Sunday at 1:00 PM";
  return config;
}

// Writes config and options as they stand at the call, so a test that changes either must do so
// first or call this again.
void VisitTest::install() {
  write_file("pool.cnf", session::format_configuration(config));
  write_file("options.def", crlf_lines({std::to_string(options.sysop_level), options.goodbye}));
  write_file("welcome.ans", crlf_lines({"@X0BWELCOME SCREEN"}));
  write_file("closing.ans", crlf_lines({"@X0AGOOD-BYE SCREEN"}));
}

// Both files are written whole with this one name, so a second call replaces the first player
// instead of adding one; record and name list stay in step.
void VisitTest::enrol(const std::string& name) {
  players::PlayerRecord record = players::blank_record();
  record.name = name;
  write_file("pool.vpm", players::encode_record(record));
  write_file("users.vpm", crlf_lines({name}));
}

int VisitTest::run_visit(DoorSettings settings) {
  // Overrides whatever name the test passed, to match the file install() writes.
  settings.config_file_name = "pool.cnf";
  // Must come before door(), which hands the visit the door built from these settings.
  make_door(std::move(settings));
  return run_door_visit(door());
}

}  // namespace pool::door::testing
