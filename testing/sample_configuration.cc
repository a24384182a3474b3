#include "testing/sample_configuration.h"

namespace pool::testing {

session::Configuration sample_configuration() {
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

}  // namespace pool::testing
