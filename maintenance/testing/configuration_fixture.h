#pragma once
// The configuration the maintenance tests start from: week 2 of a manual
// season, three games, picking locked, bulletins in the door's directory.

#include "session/configuration.h"
#include "testing/sample_configuration.h"

namespace pool::maintenance::testing {

// The door tests' sample configuration, moved on to a locked week 2.
inline session::Configuration maintenance_test_configuration() {
  session::Configuration config = pool::testing::sample_configuration();
  config.early_picking = "Y";
  config.news_bulletin = "NONE";
  config.lock_state = "LOCKED";
  config.bonus_points = 2;
  config.min_games = 4;
  config.current_week = 2;
  config.season_start = "1";
  config.lock_time = "27010213";
  config.visit_stamp = "27010309";
  return config;
}

}  // namespace pool::maintenance::testing
