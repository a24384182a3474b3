#pragma once
// A door directory for visit tests: a configuration, options.def and the
// display files a visit shows, written into the fixture's directory.

#include <string>

#include "session/configuration.h"
#include "testing/door_fixture.h"
#include "testing/sample_configuration.h"

namespace pool::door::testing {

class VisitTest : public DoorTest {
 protected:
  session::Configuration config = sample_configuration();
  session::Options options{100, "Y"};

  // Writes pool.cnf, options.def and the welcome and closing screens.
  void install();
  // Makes name a returning player: a record in pool.vpm and a roster line.
  void enrol(const std::string& name = "TEST CALLER");
  // Runs a whole visit on these settings (config file pool.cnf) and returns
  // the exit code.
  int run_visit(DoorSettings settings);
  int run_visit() { return run_visit(test_settings()); }
};

}  // namespace pool::door::testing
