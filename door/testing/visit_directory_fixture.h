#pragma once
// A door directory for visit tests: a configuration, options.def and the
// display files a visit shows, written into the fixture's directory.

#include <string>

#include "session/configuration.h"
#include "testing/door_fixture.h"
#include "testing/sample_configuration.h"

namespace pool::door::testing {

class VisitTest : public pool::testing::DoorTest {
 protected:
  session::Configuration config = pool::testing::sample_configuration();
  session::Options options{100, "Y"};

  // Writes pool.cnf, options.def and the welcome and closing screens.
  void install();
  // Makes name a returning player: a record in pool.vpm and a roster line.
  void enrol(const std::string& name = "TEST CALLER");
  // The files a weekly run of week 1's three games (BEARS at LIONS, JETS at
  // GIANTS, COLTS at RAMS) reads besides the players: teams.vpm with no game
  // played yet, WEEK2 of two games (LIONS at JETS, RAMS at BEARS),
  // weekly.vpm's header and the empty leader files.
  void lay_out_week_two();
  // Runs a whole visit on these settings (config file pool.cnf) and returns
  // the exit code.
  int run_visit(services::DoorSettings settings);
  int run_visit() { return run_visit(pool::testing::test_settings()); }
};

}  // namespace pool::door::testing
