// The built pooldoor killed (SIGKILL) in the middle of a weekly run, of a
// season reset, of an Auto-Magic season end with the hall of fame and of a
// new player's enrolment (two appends, whole, with the journal that takes
// them back): at
// every file operation of the commit and at operations spread over the
// computation before it, chosen by the file layer's kill point
// (POOLDOOR_KILL_AT_OPERATION). After each kill the directory, once the
// interrupted commit is completed or undone, is byte for byte as before the
// run or as after it; the door started again does that itself and, run
// again after an all-before, gives the bytes of a run never interrupted.
//
// POOLDOOR_KILL_POINTS=n spreads n points over the computation instead of
// 12 ("all": every operation of the visit).

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "door/testing/directory_files_fixture.h"
#include "door/testing/visit_directory_fixture.h"
#include "files/staged_file_system.h"
#include "maintenance/testing/week_one_fixture.h"
#include "players/player_record.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "session/commit_paths.h"
#include "session/configuration.h"
#include "testing/child_process.h"
#include "testing/door_process.h"

namespace pool::door::testing {
namespace {

using pool::testing::ProgramRun;
using pool::testing::run_local_door;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every file of the directory but the logs and the lock file.
Files files_here() { return directory_files({}); }

void lay_down(const Files& files) { lay_down_files(files, {}); }

std::string differences(const Files& got, const Files& want) {
  std::string out;
  std::set<std::string> names;
  for (const auto& entry : got) names.insert(entry.first);
  for (const auto& entry : want) names.insert(entry.first);
  for (const std::string& name : names) {
    const auto a = got.find(name);
    const auto b = want.find(name);
    if (a == got.end()) {
      out += " missing:" + name;
    } else if (b == want.end()) {
      out += " extra:" + name;
    } else if (without_the_clock(name, a->second) != without_the_clock(name, b->second)) {
      out += " differs:" + name;
    }
  }
  return out;
}

// A LOCAL visit of the sysop typing keys; killed at the
// n-th file operation when kill_at is not 0; the operations traced to
// trace when it is given.
ProgramRun visit_door(const std::string& keys, long kill_at = 0, const std::string& trace = "",
                      const std::vector<std::string>& extra_env = {}) {
  std::vector<std::string> env{"POOLDOOR_DELAYS=off"};
  env.insert(env.end(), extra_env.begin(), extra_env.end());
  if (kill_at > 0) env.push_back("POOLDOOR_KILL_AT_OPERATION=" + std::to_string(kill_at));
  if (!trace.empty()) env.push_back("POOLDOOR_OPERATION_TRACE=" + trace);
  ProgramRun visit = run_local_door(POOLDOOR_KILLABLE_BINARY, keys, env);
  if (const char* keep = std::getenv("POOLDOOR_KILL_TEST_OUTPUT")) {
    std::ofstream(keep, std::ios::app) << "\n=== visit killed at " << kill_at << "\n" << visit.out;
  }
  return visit;
}

bool was_killed(const ProgramRun& run) {
  return run.end && !run.end->exited && run.end->code == SIGKILL;
}

struct Operation {
  long number;
  std::string phase;  // "disk", "staged" or "commit"
};

std::vector<Operation> read_trace(const std::string& path) {
  std::vector<Operation> operations;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Operation operation;
    std::string call, name;
    fields >> operation.number >> call;
    const std::size_t last = line.rfind(' ');
    operation.phase = line.substr(last + 1);
    operations.push_back(operation);
  }
  return operations;
}

// The last operation of the visit's first commit (0: none). A visit may
// commit more groups after it (a new season's reset, then the sysop's
// enrolment); the first is the one under test.
long first_commit_end(const std::vector<Operation>& operations) {
  long end = 0;
  for (const Operation& operation : operations) {
    if (operation.phase == "commit") {
      end = operation.number;
    } else if (end > 0) {
      break;
    }
  }
  return end;
}

// Every operation of the first commit, and spread evenly over its group's
// computation ("all": every operation of the visit up to the commit's end;
// what the visit does after it is its own business).
std::vector<long> kill_points(const std::vector<Operation>& operations) {
  const char* setting = std::getenv("POOLDOOR_KILL_POINTS");
  const bool all = setting && std::string(setting) == "all";
  const long spread = setting && !all ? std::atol(setting) : 12;
  std::vector<long> points;
  std::vector<long> staged;
  long first_staged = 0;
  const long last_commit = first_commit_end(operations);
  for (const Operation& operation : operations) {
    if (operation.number > last_commit) break;
    if (operation.phase == "staged") {
      if (first_staged == 0) first_staged = operation.number;
      staged.push_back(operation.number);
    }
    if (operation.phase == "commit" || (all && operation.number <= last_commit)) {
      points.push_back(operation.number);
    }
  }
  if (!all && !staged.empty()) {
    for (long i = 0; i < spread; ++i) {
      points.push_back(
          staged[static_cast<std::size_t>(i) * staged.size() / static_cast<std::size_t>(spread)]);
    }
    // And the operation just before the group begins.
    if (first_staged > 1) points.push_back(first_staged - 1);
  }
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

struct Scenario {
  const char* name;
  std::function<void(class RunKillTest&)> lay_out;
  std::string keys;  // the visit that runs it
  // The environment of every visit besides the kill settings.
  std::vector<std::string> env = {};
  // The visit writes nothing of its own before the group: killed anywhere,
  // the files are as before the visit or as after the commit.
  bool nothing_before_the_group = false;
};

// faketime's library loaded into the door, the clock stopped at one moment:
// an Auto-Magic run draws its results from a generator seeded by the clock,
// so every visit of the test draws the same week.
constexpr const char* kFaketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
const std::vector<std::string> kStoppedClock{"ASAN_OPTIONS=verify_asan_link_order=0",
                                             std::string("LD_PRELOAD=") + kFaketime,
                                             "FAKETIME=2027-01-05 12:00:00"};

class RunKillTest : public VisitTest {
 public:
  // Week 1 of a manual season with three games: the sysop and nine
  // players with picks and wagers, week 2 on file.
  void lay_out_manual_week() {
    config.lock_state = "LOCKED";
    install();
    std::string pool;
    std::vector<std::string> roster;
    const char* letters = "HVT";
    for (int i = 0; i < 10; ++i) {
      players::PlayerRecord record = players::blank_record();
      record.name = i == 0 ? "SAM SYSOP" : "PLAYER " + std::to_string(i);
      for (std::size_t k = 0; k < 3; ++k) {
        record.picks[k] = std::string(1, letters[(i + k) % 3]);
        record.wagers[k] = static_cast<std::int32_t>(10 * i + k);
      }
      record.cash = 1000 - 30 * i - 3;
      record.total_guess = static_cast<std::int16_t>(40 + i);
      record.played = i == 7 ? "N" : "Y";
      if (i == 7) record.picks.fill(" ");
      pool += players::encode_record(record);
      roster.push_back(record.name);
    }
    for (const char* team : {"BEARS", "LIONS", "JETS", "GIANTS", "COLTS", "RAMS"}) {
      players::PlayerRecord record = players::blank_record();
      record.name = team;
      record.picks[0] = "A";
      pool += players::encode_record(record);
    }
    pool::testing::write_file("pool.vpm", pool);
    std::string users;
    for (const std::string& name : roster) users += name + "\r\n";
    pool::testing::write_file("users.vpm", users);
    lay_out_week_two();
  }

  // The manual week with the sysop not yet enrolled: his visit adds his
  // record and his roster line.
  void lay_out_new_player() {
    lay_out_manual_week();
    pool::testing::write_file("pool.vpm",
                              pool::testing::read_file("pool.vpm").substr(players::kRecordSize));
    const std::string users = pool::testing::read_file("users.vpm");
    pool::testing::write_file("users.vpm", users.substr(users.find("\r\n") + 2));
  }

  // The sample's season as its last run leaves it (week 18, closed) in
  // Auto-Magic mode with the counter run out: the next visit merges the
  // hall of fame and resets the season.
  void lay_out_season_end() {
    make_door(pool::testing::test_settings());
    config = maintenance::testing::lay_out_week_one(door().files(), 1, "270105");
    config.current_week = 18;
    config.games_this_week = 0;
    config.lock_time = "00000000";
    config.lock_text = "The Season is over, Thanks for playing!";
    install();
    pool::testing::write_file("maint.vpm",
                              pool::testing::crlf_lines({"000101", "1"}));  // a day long gone
    pool::testing::write_file("high.vpm", pool::testing::crlf_lines({"ANN", "150"}));
    pool::testing::write_file("cash.vpm", pool::testing::crlf_lines({"BOB", "420"}));
    pool::testing::write_file("hofpts.vpm",
                              pool::testing::crlf_lines({"OLD CHAMP", "160", "NO ONE", "0"}));
    players::PlayerRecord sysop = players::blank_record();
    sysop.name = "SAM SYSOP";
    players::PlayerStore(door().files()).append(sysop);
    players::add_roster_name(door().files(), "SAM SYSOP");
  }

  // The manual week in Auto-Magic mode, its counter at its last day: the
  // next visit (on a later day) draws the week's results and runs it.
  void lay_out_auto_magic_week() {
    lay_out_manual_week();
    config.cycle_days = 1;
    install();
    pool::testing::write_file("maint.vpm", pool::testing::crlf_lines({"270104", "1"}));
  }

  // A manual season's week 0: the next visit resets the season.
  void lay_out_manual_reset() {
    lay_out_season_end();
    config.cycle_days = 0;
    config.current_week = 0;
    install();
  }

  void kill_everywhere(const Scenario& scenario) {
    scenario.lay_out(*this);
    const Files before = files_here();
    const std::string trace =
        (dir.path().parent_path() / (dir.path().filename().string() + ".trace")).string();
    ProgramRun reference = visit_door(scenario.keys, 0, trace, scenario.env);
    ASSERT_TRUE(exited_with(reference.end, 0)) << pool::testing::printable(reference.out);
    const Files final_files = files_here();
    const std::vector<Operation> operations = read_trace(trace);
    fs::remove(trace);
    ASSERT_FALSE(operations.empty());
    const std::vector<long> points = kill_points(operations);
    const long last_commit = first_commit_end(operations);
    long first_staged = 0;
    for (const Operation& operation : operations) {
      if (operation.phase == "staged" && first_staged == 0) first_staged = operation.number;
    }
    // Appends are written whole without a group staged first: the group
    // begins with its journal.
    for (const Operation& operation : operations) {
      if (first_staged == 0 && operation.phase == "commit") first_staged = operation.number;
    }
    ASSERT_GT(last_commit, 0) << "the visit committed nothing";
    ASSERT_GT(first_staged, 0);
    // All before, too: the files as the group finds them (the results the
    // sysop entered before the run, an Auto-Magic counter that ran out).
    lay_down(before);
    const ProgramRun at_start = visit_door(scenario.keys, first_staged, "", scenario.env);
    ASSERT_TRUE(was_killed(at_start)) << pool::testing::printable(at_start.out);
    const Files before_group = files_here();
    if (scenario.nothing_before_the_group) {
      ASSERT_TRUE(same(before_group, before)) << differences(before_group, before);
    }
    // All after: the files as the commit left them, the door killed at the
    // operation that follows it.
    lay_down(before);
    const ProgramRun cut = visit_door(scenario.keys, last_commit + 1, "", scenario.env);
    ASSERT_TRUE(was_killed(cut)) << pool::testing::printable(cut.out);
    const Files after = files_here();
    ASSERT_NE(before, after) << "the commit changed nothing";

    int all_before = 0, all_after = 0;
    for (const long point : points) {
      SCOPED_TRACE("killed at operation " + std::to_string(point) + " (" +
                   operations[static_cast<std::size_t>(point - 1)].phase + ")");
      lay_down(before);
      fs::remove("$door.err");
      const ProgramRun killed = visit_door(scenario.keys, point, "", scenario.env);
      ASSERT_TRUE(was_killed(killed)) << pool::testing::printable(killed.out);
      const Files left = files_here();

      // What the next start finds, completed or undone (the same call the
      // door makes first), in a copy of the directory.
      const fs::path copy = dir.path().string() + ".copy";
      fs::create_directory(copy);
      const fs::path here = fs::current_path();
      fs::current_path(copy);
      lay_down(left);
      {
        // And what the door's start removes next: the temporary files of a
        // single file's rewrite whose process is gone.
        std::ostringstream reports_seen;
        files::ConsoleFileReports reports(reports_seen, files::posix_file_system(), clock,
                                          "kill test");
        files::DoorFiles next_start(files::posix_file_system(), clock, reports, {1, false});
        next_start.finish_interrupted_commit(
            [&next_start] { return session::commit_paths(next_start, "pool.cnf"); });
        next_start.clean_up_leftovers({});
      }
      const Files recovered = files_here();
      fs::current_path(here);
      fs::remove_all(copy);
      const bool was_before = same(recovered, before) ||
                              (!scenario.nothing_before_the_group && same(recovered, before_group));
      const bool was_after = same(recovered, after);
      EXPECT_TRUE(was_before || was_after)
          << "against before:" << differences(recovered, before_group)
          << "; against after:" << differences(recovered, after);
      all_before += was_before;
      all_after += was_after;

      // The door started again: when the run was lost it is made again and
      // gives the bytes of the run never interrupted.
      const bool left_a_commit = left.count(files::kJournalFile) > 0 ||
                                 differences(left, recovered).find("cmt") != std::string::npos;
      if (was_before) {
        const ProgramRun again = visit_door(scenario.keys, 0, "", scenario.env);
        ASSERT_TRUE(exited_with(again.end, 0)) << pool::testing::printable(again.out);
        EXPECT_TRUE(same(files_here(), final_files))
            << differences(files_here(), final_files) << pool::testing::printable(again.out);
      } else {
        // Run already: the next visit only finishes what it left.
        const ProgramRun again = visit_door(std::string(30, '\r') + "Q\r\r", 0, "", scenario.env);
        ASSERT_TRUE(exited_with(again.end, 0)) << pool::testing::printable(again.out);
        EXPECT_TRUE(same(files_here(), final_files))
            << differences(files_here(), final_files) << pool::testing::printable(again.out);
      }
      if (left_a_commit) {
        EXPECT_NE(pool::testing::read_file("$door.err").find("The files of a run cut short were"),
                  std::string::npos);
      }
    }
    std::cout << "[ kills    ] " << scenario.name << ": " << points.size() << " kill points, "
              << all_before << " all before, " << all_after << " all after\n";
  }
};

TEST_F(RunKillTest, AWeeklyRunKilledAnywhereIsAllBeforeOrAllAfter) {
  kill_everywhere({"weekly run", [](RunKillTest& test) { test.lay_out_manual_week(); },
                   "\r\r\r\r\r\rD\rR\rH\rV\rT\r46\r23\rY\r\r\rQ\rQ\r\r"});
}

// maint.vpm goes with the week: a kill before the commit leaves the counter
// at its last day (not run out on file), after it the counter full.
TEST_F(RunKillTest, AnAutoMagicWeekKilledAnywhereLeavesTheCounterWithTheWeek) {
  if (::access(kFaketime, R_OK) != 0) GTEST_SKIP() << "faketime is not installed";
  kill_everywhere({"Auto-Magic week", [](RunKillTest& test) { test.lay_out_auto_magic_week(); },
                   std::string(30, '\r') + "Q\r\r", kStoppedClock, true});
}

TEST_F(RunKillTest, AnEnrolmentKilledAnywhereIsAllBeforeOrAllAfter) {
  kill_everywhere({"enrolment of a new player",
                   [](RunKillTest& test) { test.lay_out_new_player(); },
                   std::string(30, '\r') + "Q\r\r"});
}

// The counter that ran out at the season's end goes with the hall of fame
// and the new season too.
TEST_F(RunKillTest, AnAutoMagicSeasonEndKilledAnywhereIsAllBeforeOrAllAfter) {
  kill_everywhere({"season end with the hall of fame",
                   [](RunKillTest& test) { test.lay_out_season_end(); },
                   std::string(30, '\r') + "Q\r\r",
                   {},
                   true});
}

TEST_F(RunKillTest, ASeasonResetKilledAnywhereIsAllBeforeOrAllAfter) {
  kill_everywhere({"season reset", [](RunKillTest& test) { test.lay_out_manual_reset(); },
                   std::string(30, '\r') + "Q\r\r"});
}

// The door that is installed has no kill hook: it neither kills itself nor
// traces for the kill tests' settings.
TEST_F(RunKillTest, TheInstalledDoorIgnoresTheKillTestsSettings) {
  lay_out_manual_week();
  const std::string trace = (fs::current_path() / "ops.trace").string();
  const ProgramRun run = run_local_door(
      POOLDOOR_BINARY, std::string(30, '\r') + "Q\r\r",
      {"POOLDOOR_DELAYS=off", "POOLDOOR_KILL_AT_OPERATION=1", "POOLDOOR_OPERATION_TRACE=" + trace});
  EXPECT_TRUE(exited_with(run.end, 0)) << pool::testing::printable(run.out);
  EXPECT_FALSE(fs::exists(trace));
}

}  // namespace
}  // namespace pool::door::testing
