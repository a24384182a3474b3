#pragma once
// The configuration the maintenance tests start from: week 2 of a manual
// season, three games, picking locked, bulletins in the door's directory.

#include "door/session/configuration.h"

namespace pool::maintenance::testing {

inline door::session::Configuration maintenance_test_configuration() {
  door::session::Configuration config;
  config.door_driver = "BIOS";
  config.bbs_name = "Test Board";
  config.welcome_screen = "welcome.ans";
  config.closing_screen = "closing.ans";
  config.early_picking = "Y";
  config.scores_bulletin = "scores.bul";
  config.cash_bulletin = "cash.bul";
  config.winners_bulletin = "winners.bul";
  config.news_bulletin = "NONE";
  config.reset_picks = "HOME";
  config.lock_state = "LOCKED";
  config.sysop_name = "Sam Sysop";
  config.remote_sysop = "NONAME";
  config.bonus_points = 2;
  config.min_games = 4;
  config.current_week = 2;
  config.games_this_week = 3;
  config.cycle_days = 0;
  config.season_start = "1";
  config.pool_type = "Pro Football";
  config.lock_time = "27010213";
  config.visit_stamp = "27010309";
  config.lock_text = "Sunday at 1:00 PM";
  return config;
}

}  // namespace pool::maintenance::testing
