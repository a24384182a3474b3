// Many nodes on one door directory: built pooldoor processes started at the
// same moment, each a caller of its own node, over many rounds; and doors
// killed (SIGKILL) at many moments of an enrolment. Afterwards every caller
// has exactly one record, the roster holds every name once and in the order
// of the records, nobody saw a fatal error, and no work file is left.
//
// POOLDOOR_NODE_ROUNDS and POOLDOOR_KILL_POINTS make the runs longer.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "door/testing/visit_directory_fixture.h"
#include "players/player_record.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "players/testing/pool_file_fixture.h"
#include "testing/child_process.h"
#include "testing/door_process.h"

namespace pool::door::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kNodes = 10;

int setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// DOOR32.SYS of a local-type line: the door talks on its standard input and
// output, here pipes.
std::string door32_sys(const std::string& name, int node) {
  return pool::testing::crlf_lines(
      {"0", "0", "38400", "Test BBS 1.0", "1", name, name, "20", "60", "1", std::to_string(node)});
}

// Starts pooldoor for name on node (its own system directory) and types
// every key of the visit at once: the pauses of a new caller and the menu's
// Q (a returning caller's menu takes the spare Enters as empty commands).
pool::testing::DoorProcess start_caller(const std::string& name, int node) {
  const std::string dir = "node" + std::to_string(node);
  std::filesystem::create_directories(dir);
  pool::testing::write_file(dir + "/DOOR32.SYS", door32_sys(name, node));
  pool::testing::DoorProcess started(pool::testing::DoorLaunch{{POOLDOOR_BINARY, "pool.cnf", dir},
                                                               {"POOLDOOR_DELAYS=off"},
                                                               pool::testing::DoorLine::pipes,
                                                               pool::testing::DoorErrors::nowhere});
  started.limit = 2 * pool::testing::kProcessLimit;  // ten doors at once over one directory
  started.type("\r\r\r\rQ\r");
  return started;
}

struct PoolState {
  std::vector<std::string> records;  // names of the whole records, in order
  std::size_t pool_bytes = 0;
  std::vector<std::string> roster;
};

PoolState pool_state() {
  PoolState state;
  const std::string bytes = pool::testing::read_file(players::kPlayerFile);
  state.pool_bytes = bytes.size();
  state.records = pool::players::testing::pool_names();
  const std::string roster = pool::testing::read_file(players::kRosterFile);
  for (std::size_t at = 0; at < roster.size();) {
    std::size_t end = roster.find("\r\n", at);
    if (end == std::string::npos) end = roster.size();
    state.roster.push_back(roster.substr(at, end - at));
    at = end + 2;
  }
  return state;
}

// Work files of the door's directory: users.bak and "*.tmp<pid>".
std::vector<std::string> work_files() {
  std::vector<std::string> found;
  for (const std::string& name : pool::testing::directory_entries()) {
    if (name == players::kRosterBackup || name.find(".tmp") != std::string::npos) {
      found.push_back(name);
    }
  }
  return found;
}

// Every name of expected has exactly one record and one roster line, the
// roster has nothing else, and (in_order) its order is that of the records.
::testing::AssertionResult pool_holds_exactly(const std::vector<std::string>& expected,
                                              bool in_order = true) {
  const PoolState state = pool_state();
  if (state.pool_bytes % players::kRecordSize != 0) {
    return ::testing::AssertionFailure() << "pool.vpm is " << state.pool_bytes << " bytes";
  }
  std::vector<std::string> records = state.records;
  std::vector<std::string> roster = state.roster;
  std::vector<std::string> wanted = expected;
  std::sort(records.begin(), records.end());
  std::sort(roster.begin(), roster.end());
  std::sort(wanted.begin(), wanted.end());
  if (records != wanted) {
    return ::testing::AssertionFailure()
           << records.size() << " records for " << wanted.size() << " callers";
  }
  if (roster != wanted) {
    return ::testing::AssertionFailure()
           << roster.size() << " roster lines for " << wanted.size() << " callers";
  }
  if (in_order && state.roster != state.records) {
    return ::testing::AssertionFailure() << "the roster is not in the order of the records";
  }
  return ::testing::AssertionSuccess();
}

class ManyNodesTest : public VisitTest {
 protected:
  // One round: every name a caller on a node of its own, all at once. Each
  // must end with code 0.
  void run_round(const std::vector<std::string>& names) {
    std::vector<pool::testing::DoorProcess> nodes;
    for (std::size_t i = 0; i < names.size(); ++i) {
      nodes.push_back(start_caller(names[i], static_cast<int>(i + 1)));
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      std::optional<pool::testing::ChildExit> end =
          nodes[i].child->wait(nodes[i].limit, nodes[i].screen.get());
      ASSERT_TRUE(end && end->exited && end->code == 0)
          << names[i] << ": " << (end ? end->code : -1) << "\n"
          << nodes[i].screen->bytes();
      EXPECT_EQ(nodes[i].screen->bytes().find("Fatal Error"), std::string::npos) << names[i];
    }
  }
  void run_visit_of(const std::string& name) { run_round({name}); }
};

TEST_F(ManyNodesTest, CallersAtOnceEachGetOneRecordAndOneRosterLine) {
  install();
  const int rounds = setting("POOLDOOR_NODE_ROUNDS", 3);
  std::vector<std::string> everyone;
  auto names_of_round = [](int round, int first, int count) {
    std::vector<std::string> names;
    for (int i = first; i < first + count; ++i) {
      names.push_back("CALLER " + std::to_string(round) + "-" + std::to_string(i));
    }
    return names;
  };
  // New callers only.
  for (int round = 0; round < rounds; ++round) {
    const std::vector<std::string> names = names_of_round(round, 0, kNodes);
    run_round(names);
    everyone.insert(everyone.end(), names.begin(), names.end());
    ASSERT_TRUE(pool_holds_exactly(everyone)) << "new callers, round " << round;
  }
  // Returning callers only.
  for (int round = 0; round < rounds; ++round) {
    run_round(names_of_round(round, 0, kNodes));
    ASSERT_TRUE(pool_holds_exactly(everyone)) << "returning callers, round " << round;
  }
  // Half returning, half new; two nodes with the same new caller at once.
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::string> names = names_of_round(round, kNodes / 2, kNodes / 2);
    const std::vector<std::string> fresh = names_of_round(rounds + round, 0, kNodes / 2 - 1);
    names.insert(names.end(), fresh.begin(), fresh.end());
    names.push_back(fresh.front());
    run_round(names);
    everyone.insert(everyone.end(), fresh.begin(), fresh.end());
    ASSERT_TRUE(pool_holds_exactly(everyone)) << "mixed callers, round " << round;
  }
  EXPECT_FALSE(std::filesystem::exists("$door.err")) << pool::testing::read_file("$door.err");
  EXPECT_EQ(work_files(), std::vector<std::string>{});
  std::cout << "[ figures  ] " << rounds * 3 << " rounds of " << kNodes << " pooldoor processes, "
            << everyone.size() << " callers, 0 records and 0 roster names lost\n";
}

// Doors killed at moments spread over a new caller's visit (the start, the
// enrolment, the roster rewrite, the menu, the closing save). The next door
// to start cleans up after it; a killed caller who comes back is enrolled
// or found, and put on the roster.
TEST_F(ManyNodesTest, DoorKilledAnywhereLosesNoPlayerAndLeavesNoWorkFile) {
  install();
  enrol("FIRST CALLER");
  const int points = setting("POOLDOOR_KILL_POINTS", 25);
  std::vector<std::string> everyone{"FIRST CALLER"};
  std::map<std::string, int> outcomes;
  // How long a whole visit takes here (the quickest of three, so a busy
  // moment of the machine does not stretch it), to spread the kills over it.
  std::int64_t visit_us = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "TIMING CALLER " + std::to_string(i);
    const auto started = std::chrono::steady_clock::now();
    run_visit_of(name);
    const std::int64_t took = std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now() - started)
                                  .count();
    visit_us = i == 0 ? took : std::min(visit_us, took);
    everyone.push_back(name);
  }
  for (int point = 0; point < points; ++point) {
    const std::string name = "KILLED " + std::to_string(point);
    const PoolState before = pool_state();
    pool::testing::DoorProcess node = start_caller(name, 1);
    std::this_thread::sleep_for(std::chrono::microseconds(visit_us * point / points));
    node.child->send_signal(SIGKILL);
    node.child->wait(node.limit, node.screen.get());

    const PoolState after = pool_state();
    // A kill can tear the append of the new record where it crosses a page
    // of the file (the kernel stops a write between pages for SIGKILL). The
    // torn tail is never read and the next append writes over it; the
    // checks after the next visits require whole records again.
    const bool torn = after.pool_bytes % players::kRecordSize != 0;
    const bool has_record = after.records.size() > before.records.size();
    const bool on_roster = after.roster.size() > before.roster.size();
    ASSERT_FALSE(on_roster && !has_record) << "a roster name without its record, point " << point;
    const std::string state = std::string(has_record ? "record" : "no record") +
                              (on_roster ? ", roster line" : "") + (torn ? ", torn append" : "") +
                              (work_files().empty() ? "" : ", work file left");
    ++outcomes[state];

    // The next caller on another node cleans up; the killed caller comes
    // back and ends up with one record and one roster line.
    run_visit_of("AFTER " + std::to_string(point));
    everyone.push_back("AFTER " + std::to_string(point));
    EXPECT_EQ(work_files(), std::vector<std::string>{}) << "kill point " << point;
    run_visit_of(name);
    everyone.push_back(name);
    // A caller whose roster line was lost with the kill is put back at the
    // end of the roster, after callers who came since.
    ASSERT_TRUE(pool_holds_exactly(everyone, false)) << "kill point " << point;
  }
  // An enrolment is committed whole: a kill in its commit leaves its files
  // to the next start, which finishes or undoes them and says so. Nothing
  // else is logged.
  const std::string log = pool::testing::read_file("$door.err");
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = std::min(log.find('\n', at), log.size());
    EXPECT_NE(log.substr(at, end - at).find("The files of a run cut short were"), std::string::npos)
        << log.substr(at, end - at);
    at = end + 1;
  }
  std::cout << "[ figures  ] " << points << " kill points over a visit of " << visit_us
            << " us; states at the kill:";
  for (const auto& [state, count] : outcomes) std::cout << " [" << state << "] " << count;
  std::cout << "; 0 records and 0 roster names lost\n";
}

}  // namespace
}  // namespace pool::door::testing
