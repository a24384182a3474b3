// The configuration rewrite killed (SIGKILL) at many moments: the file is
// always one whole configuration, the old or the new, and the temporary
// file a killed rewrite leaves is removed at the next start.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "session/configuration.h"
#include "testing/door_fixture.h"
#include "testing/sample_configuration.h"

namespace pool::session {
namespace {

using pool::testing::read_file;
using pool::testing::write_file;

TEST(ConfigurationKill, KilledRewriteLeavesAWholeFileAndNoTemporary) {
  pool::testing::TempDir dir;
  const char* env = std::getenv("POOLDOOR_KILL_POINTS");
  const int points = env && std::atoi(env) > 0 ? std::atoi(env) : 40;
  Configuration old_config = pool::testing::sample_configuration();
  Configuration new_config = old_config;
  new_config.current_week = 2;
  new_config.lock_state = "LOCKED";
  const std::string old_bytes = format_configuration(old_config);
  const std::string new_bytes = format_configuration(new_config);
  int left_temporary = 0;
  int became_new = 0;
  for (int point = 0; point < points; ++point) {
    write_file("pool.cnf", old_bytes);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A door of its own in the child: it rewrites the configuration over
      // and over until it is killed.
      pool::testing::FakeClock clock;
      pool::testing::ScriptedConnection line{&clock};
      services::DoorSettings settings = pool::testing::test_settings();
      settings.config_file_name = "pool.cnf";
      services::DoorServices door(line, clock, settings);
      for (;;) {
        write_configuration(door.files(), door.config_file_name(), new_config);
        write_configuration(door.files(), door.config_file_name(), old_config);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50 + point * 37));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    const std::string bytes = read_file("pool.cnf");
    ASSERT_TRUE(bytes == old_bytes || bytes == new_bytes) << "kill point " << point;
    became_new += bytes == new_bytes;
    Configuration read;
    std::string error;
    ASSERT_TRUE(parse_configuration(bytes, &read, &error)) << error;

    pool::testing::FakeClock clock;
    pool::testing::ScriptedConnection line{&clock};
    services::DoorServices next(line, clock, pool::testing::test_settings());
    left_temporary += pool::testing::directory_entries().size() > 2;
    next.files().clean_up_leftovers({});
    EXPECT_EQ(pool::testing::directory_entries(),
              (std::vector<std::string>{"pool.cnf", "pool.lck"}))
        << "kill point " << point;
  }
  std::cout << "[ figures  ] " << points << " kills of a configuration rewrite: " << became_new
            << " left the new file, " << points - became_new << " the old, " << left_temporary
            << " a temporary file (removed); none a broken file\n";
}

}  // namespace
}  // namespace pool::session
