#include "testing/sample_configuration.h"

namespace pool::testing {

session::Configuration sample_configuration() {
  session::Configuration config = session::default_configuration();
  config.bbs_name = "Test Board";
  config.early_picking = "N";
  config.sysop_name = "Sam Sysop";
  config.current_week = 1;
  config.games_this_week = 3;
  config.season_start = "WEEK1";
  config.pool_type = "Pro Football";
  config.lock_time = "99123113";
  config.lock_text = "Sunday at 1:00 PM";
  return config;
}

}  // namespace pool::testing
