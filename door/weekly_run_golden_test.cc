// Every file of the door's directory after each run of two whole seasons,
// compared byte for byte with the files the run wrote before it was rebuilt
// as one computation committed whole (testing/golden/). A manual season of
// the sample's first three weeks run by the sysop's R from a visit, eight
// players with picks, wagers and early picks of their own, the season over
// and a new one reset; and an Auto-Magic season of seventeen weeks run by
// the callers' visits, through the hall of fame into the next season.
//
// POOLDOOR_GOLDEN_WRITE=1 writes the files instead of comparing them (done
// once, from the run as it was; a change of what the run writes shows here
// as the files that differ).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "door/testing/visit_directory_fixture.h"
#include "door/visit_flow.h"
#include "files/derived_files.h"
#include "files/run_backup.h"
#include "maintenance/automatic_cycle.h"
#include "maintenance/testing/week_one_fixture.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "session/configuration.h"
#include "testing/door_fixture.h"

namespace pool::door::testing {
namespace {

namespace fs = std::filesystem;

// The files of the directory after one step: name -> bytes. The run log
// and the backups for an undo carry the date of each run and have tests of
// their own; the rest is compared byte for byte.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot_of_directory() {
  Snapshot files;
  for (const std::string& name : pool::testing::directory_entries()) {
    if (name == files::kLockFile || !fs::is_regular_file(name)) continue;
    if (name == files::kRunLogFile || files::backup_number(name) > 0) continue;
    if (name == files::kPlayerIndexFile || name == files::kPlayerStampFile) continue;
    files[name] = pool::testing::read_file(name);
  }
  return files;
}

// The steps in the order taken, as one text: "@@ step LABEL\n", then for
// each file "@@ file NAME SIZE\n" followed by its bytes and "\n".
class Steps {
 public:
  void add(std::string label) { steps_.emplace_back(std::move(label), snapshot_of_directory()); }

  std::string text() const {
    std::string out;
    for (const auto& [label, files] : steps_) {
      out += "@@ step " + label + "\n";
      for (const auto& [name, bytes] : files) {
        out += "@@ file " + name + " " + std::to_string(bytes.size()) + "\n" + bytes + "\n";
      }
    }
    return out;
  }

  static std::vector<std::pair<std::string, Snapshot>> parse(const std::string& text) {
    std::vector<std::pair<std::string, Snapshot>> steps;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find('\n', at);
      if (end == std::string::npos) break;
      const std::string line = text.substr(at, end - at);
      at = end + 1;
      if (line.rfind("@@ step ", 0) == 0) {
        steps.emplace_back(line.substr(8), Snapshot{});
      } else if (line.rfind("@@ file ", 0) == 0 && !steps.empty()) {
        const std::size_t space = line.rfind(' ');
        const std::string name = line.substr(8, space - 8);
        const std::size_t size = std::stoul(line.substr(space + 1));
        steps.back().second[name] = text.substr(at, size);
        at += size + 1;
      } else {
        ADD_FAILURE() << "golden file: unexpected line " << line;
        break;
      }
    }
    return steps;
  }

  // Compares with the golden file of that name, or writes it.
  void check(const std::string& golden_name) const {
    const fs::path golden = fs::path(POOL_SOURCE_DIR) / "testing" / "golden" / golden_name;
    const char* write = std::getenv("POOLDOOR_GOLDEN_WRITE");
    if (write && std::string(write) == "1") {
      fs::create_directories(golden.parent_path());
      pool::testing::write_file(golden, text());
      return;
    }
    const auto expected = parse(pool::testing::read_file(golden));
    ASSERT_EQ(expected.size(), steps_.size()) << golden << ": the number of steps";
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      const auto& [label, files] = steps_[i];
      const auto& [expected_label, expected_files] = expected[i];
      SCOPED_TRACE("step " + label);
      EXPECT_EQ(label, expected_label);
      std::vector<std::string> names, expected_names;
      for (const auto& entry : files) names.push_back(entry.first);
      for (const auto& entry : expected_files) expected_names.push_back(entry.first);
      EXPECT_EQ(names, expected_names) << "the files of the directory";
      for (const auto& [name, bytes] : expected_files) {
        const auto found = files.find(name);
        if (found == files.end()) continue;
        EXPECT_TRUE(found->second == bytes) << name << " differs";
      }
    }
  }

 private:
  std::vector<std::pair<std::string, Snapshot>> steps_;
};

// A small generator of the same picks every time.
class Picks {
 public:
  explicit Picks(std::uint32_t seed) : state_(seed) {}
  std::uint32_t next(std::uint32_t below) {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 16) % below;
  }

 private:
  std::uint32_t state_;
};

// What each player does before a week is run: picks and wagers for the
// week's games (taken from the cash), guesses, and now and then next week's
// picks; some players pick nothing some weeks.
void players_pick(files::DoorFiles& files, int games, int week, Picks& random) {
  players::PlayerStore store(files);
  const char* letters = "HVT";
  for (std::int32_t n = 0; n < store.count(); ++n) {
    players::PlayerRecord record = *store.read(n);
    if (record.picks[0] == "A" || record.name == "SAM SYSOP") continue;  // a team
    const std::uint32_t mood = random.next(6);
    if (mood == 0) continue;  // leaves the picks as the reset left them
    for (int k = 0; k < games; ++k) {
      const auto slot = static_cast<std::size_t>(k);
      record.picks[slot] = std::string(1, letters[random.next(3)]);
      const auto wager = static_cast<std::int32_t>(random.next(4) * 25);
      if (wager > 0 && wager <= record.cash) {
        record.wagers[slot] += wager;
        record.cash -= wager;
      }
    }
    record.total_guess = static_cast<std::int16_t>(30 + random.next(30));
    record.home_guess = static_cast<std::int16_t>(10 + random.next(20));
    record.played = "Y";
    if (mood == 5 && (week % 2) == 1) {
      for (int k = 0; k < players::kGames; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        record.next_picks[slot] = std::string(1, letters[random.next(3)]);
        record.next_wagers[slot] = 10;
        record.cash -= 10;
      }
      record.next_total_guess = 44;
      record.next_home_guess = 21;
    }
    store.write(n, record);
  }
}

void enrol_players(files::DoorFiles& files, const std::vector<std::string>& names) {
  players::PlayerStore store(files);
  for (const std::string& name : names) {
    players::PlayerRecord record = players::blank_record();
    record.name = name;
    store.append(record);
    players::add_roster_name(files, name);
  }
}

class WeeklyRunGoldenTest : public VisitTest {
 protected:
  // One visit of name typing keys (the sysop has level 255).
  void visit(const std::string& name, int security, const std::string& keys) {
    services::DoorSettings settings = pool::testing::test_settings(name);
    settings.caller.security = security;
    settings.config_file_name = "pool.cnf";
    settings.console = &console;
    pool::testing::ScriptedConnection line(&clock);
    line.keys(keys);
    services::DoorServices services(line, clock, settings);
    EXPECT_EQ(run_door_visit(services), 0) << name;
  }

  // Random results and figures; the last game's letter is the one its
  // figures make (drawn all the same, so that the draws that follow stay
  // where they were).
  void sysop_runs_week(int games, Picks& random, const std::string& before_results = "") {
    const char* letters = "HVT";
    std::vector<char> results;
    for (int game = 0; game < games; ++game) results.push_back(letters[random.next(3)]);
    const auto home = static_cast<int>(10 + random.next(20));  // drawn before the total
    const auto total = static_cast<int>(30 + random.next(30));
    if (!results.empty()) {
      const int visitor = total - home;
      results.back() = home > visitor ? 'H' : home < visitor ? 'V' : 'T';
    }
    std::string keys = "\rD\rR\r" + before_results;
    for (const char result : results) keys += std::string(1, result) + "\r";
    keys += std::to_string(total) + "\r" + std::to_string(home) + "\rY\r\r\rQ\rQ\r";
    visit("SAM SYSOP", 255, keys);
  }

  session::Configuration config_on_file() {
    session::Configuration on_file;
    std::string error;
    EXPECT_TRUE(
        session::parse_configuration(pool::testing::read_file("pool.cnf"), &on_file, &error))
        << error;
    return on_file;
  }
};

TEST_F(WeeklyRunGoldenTest, AManualSeasonWritesTheSameFiles) {
  make_door(pool::testing::test_settings());
  config = maintenance::testing::lay_out_week_one(door().files(), 0, "270101");
  for (int week = 4; week <= 17; ++week) fs::remove("WEEK" + std::to_string(week));
  install();
  enrol_players(door().files(), {"SAM SYSOP", "CAT", "DAN", "EVE", "FAY", "GUS", "HAL"});
  Picks random(15);
  Steps steps;
  steps.add("laid out");
  for (int week = 1; week <= 3; ++week) {
    const int games = config_on_file().games_this_week;
    players_pick(door().files(), games, week, random);
    steps.add("week " + std::to_string(week) + " picked");
    sysop_runs_week(games, random, week == 3 ? "Y\rY\r" : "");
    steps.add("week " + std::to_string(week) + " run");
  }
  ASSERT_EQ(config_on_file().games_this_week, 0) << "the season is over";
  // The sysop starts the next season: week 0 on file, the next visit
  // resets.
  session::Configuration next = config_on_file();
  next.current_week = 0;
  pool::testing::write_file("pool.cnf", session::format_configuration(next));
  visit("SAM SYSOP", 255, std::string(6, '\r') + "Q\r");
  steps.add("season reset");
  steps.check("manual_season.txt");
}

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

TEST_F(WeeklyRunGoldenTest, AnAutoMagicSeasonWritesTheSameFiles) {
  services::DoorSettings settings = pool::testing::test_settings("ANN");
  settings.config_file_name = "pool.cnf";
  make_door(settings);
  session::Session session;
  session.config = maintenance::testing::lay_out_week_one(door().files(), 1, door().date_yymmdd());
  // Players who make no picks keep empty picks after a reset.
  session.config.reset_picks = "NULL";
  pool::testing::write_file("pool.cnf", session::format_configuration(session.config));
  enrol_players(door().files(), {"CAT", "DAN", "EVE", "FAY"});
  session.own_name = "ANN";
  Picks random(17);
  Steps steps;
  steps.add("laid out");
  for (int day = 1; day <= 19; ++day) {
    players_pick(door().files(), session.config.games_this_week, session.config.current_week,
                 random);
    clock.advance_ms(kDayMs);
    caller.keys(std::string(40, '\r'));
    visit_state::Visit visit{door(), session};
    visit.caller.record = players::PlayerStore(door().files()).find("ANN").record;
    maintenance::automatic_cycle_check(visit);
    steps.add("day " + std::to_string(day));
  }
  EXPECT_EQ(session.config.current_week, 2) << "the next season's first week was run";
  EXPECT_TRUE(fs::exists("hof.vpm"));
  steps.check("auto_magic_season.txt");
}

}  // namespace
}  // namespace pool::door::testing
