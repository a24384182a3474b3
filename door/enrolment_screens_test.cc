#include "door/enrolment_screens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "players/player_record.h"
#include "players/testing/pool_file_fixture.h"
#include "session/session.h"
#include "testing/door_fixture.h"
#include "testing/screen_checks.h"
#include "visit_state/player_file.h"
#include "visit_state/visit.h"

namespace pool::door {
namespace {

using players::blank_record;
using players::decode_record;
using players::encode_record;
using players::kPlayerFile;
using players::kRecordSize;
using players::kRosterFile;
using players::PlayerRecord;
using pool::players::testing::pool_bytes;
using pool::players::testing::pool_names;
using pool::testing::plain_text;
using pool::testing::read_file;
using pool::testing::write_file;

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Lookups with the visit's screens, as run_door_visit gives them.
class EnrolmentScreensTest : public pool::testing::DoorTest {
 protected:
  EnrolmentScreensTest() {
    session.config.sysop_name = "TAVIK SYSOP";
    session.config.current_week = 0;
    session.config.cycle_days = 0;
    session.own_name = "NEW GUY";
  }

  visit_state::Visit& visit() {
    if (!visit_) {
      visit_.emplace(visit_state::Visit{door(), session});
      screens_.emplace(*visit_);
      visit_->prompts = &*screens_;
    }
    return *visit_;
  }

  void look_up(std::string_view name) {
    visit().caller = visit_state::find_or_enrol_player(visit(), name, visit().prompts);
  }

  std::string sent() const { return caller.output(); }
  std::string seen() const { return plain_text(caller.output()); }

  EnrolmentScreens& screens() {
    visit();
    return *screens_;
  }

  session::Session session;

 private:
  std::optional<visit_state::Visit> visit_;
  std::optional<EnrolmentScreens> screens_;
};

TEST_F(EnrolmentScreensTest, WeekZeroEnrolsWithoutBeepLetterOrPause) {
  session.config.current_week = 0;
  look_up("NEW GUY");
  EXPECT_EQ(pool_names(), std::vector<std::string>{"NEW GUY"});
  EXPECT_FALSE(contains(sent(), "\x07"));
  EXPECT_FALSE(contains(seen(), "Dear"));
  EXPECT_FALSE(contains(seen(), "Press (Enter)"));
  EXPECT_FALSE(contains(sent(), "\x1b[2J"));
  EXPECT_FALSE(session.new_player);
  EXPECT_FALSE(door().session_over());
}

TEST_F(EnrolmentScreensTest, TeamLoadingShowsAddingTeamOnlyInManualMode) {
  const struct {
    const char* name;
    std::int16_t week;
    std::int16_t cycle_days;
    bool shown;
    int enters;
  } cases[] = {
      {"manual, week 0", 0, 0, true, 0},
      {"Auto-Magic, week 0", 0, 7, false, 0},
      {"manual, week 1", 1, 0, true, 1},
      {"Auto-Magic, week 1", 1, 7, false, 1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(kPlayerFile);
    std::filesystem::remove(kRosterFile);
    session.config.current_week = row.week;
    session.config.cycle_days = row.cycle_days;
    session.team_loading = true;
    session.own_name = "SYSOP";
    const std::size_t sent_before = sent().size();
    for (int i = 0; i < row.enters; ++i) caller.line("");

    look_up("DALLAS");

    const std::string shown = plain_text(sent().substr(sent_before));
    EXPECT_EQ(contains(shown, "Adding Team DALLAS"), row.shown) << shown;
    EXPECT_FALSE(contains(shown, "Dear"));
    EXPECT_FALSE(session.new_player);
    EXPECT_EQ(pool_names(), std::vector<std::string>{"DALLAS"});
    EXPECT_EQ(read_file(kRosterFile), "SYSOP\r\n");  // never the team
    EXPECT_EQ(caller.keys_left(), 0u);
    EXPECT_FALSE(door().session_over());
  }
}

TEST_F(EnrolmentScreensTest, AddingTeamLineIsYellowThenRed) {
  session.team_loading = true;
  look_up("DALLAS");
  bool found = false;
  for (int row = 1; row <= 25 && !found; ++row) {
    const std::size_t at = screen().row_text(row).find("Adding Team DALLAS");
    if (at == std::string::npos) continue;
    found = true;
    const int column = static_cast<int>(at) + 1;
    EXPECT_EQ(screen().cell(row, column).foreground, 14);       // "A" of Adding, yellow
    EXPECT_EQ(screen().cell(row, column + 12).foreground, 12);  // "D" of DALLAS, red
  }
  EXPECT_TRUE(found) << screen().dump();
}

TEST_F(EnrolmentScreensTest, MissingNameIsReported) {
  const std::string pool = pool_bytes({"ALICE"});
  write_file(kPlayerFile, pool);
  caller.line("");
  EXPECT_EQ(visit_state::find_player(door().files(), "BOB"), std::nullopt);
  screens().name_missing("BOB");

  EXPECT_TRUE(contains(seen(), "BOB not found!")) << seen();
  EXPECT_EQ(read_file(kPlayerFile), pool);
  EXPECT_FALSE(std::filesystem::exists(kRosterFile));
  EXPECT_EQ(caller.keys_left(), 0u);
  // The pause, then the screen is cleared.
  const std::size_t message = sent().find("not found!");
  const std::size_t pause = sent().find("Press (Enter)", message);
  ASSERT_NE(pause, std::string::npos);
  EXPECT_NE(sent().find("\x1b[2J", pause), std::string::npos);
}

TEST_F(EnrolmentScreensTest, FoundNameSaysNothing) {
  write_file(kPlayerFile, pool_bytes({"ALICE"}));
  const std::optional<visit_state::FoundPlayer> found =
      visit_state::find_player(door().files(), "ALICE");
  ASSERT_NE(found, std::nullopt);
  visit().caller = visit_state::handle_of(door().files(), *found);
  EXPECT_EQ(visit().caller.record.name, "ALICE");
  EXPECT_EQ(sent(), "");
}

TEST_F(EnrolmentScreensTest, NewPlayerGetsTheLetter) {
  const struct {
    const char* name;
    std::int16_t cycle_days;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"manual",
       0,
       {"\r\nThis is a \"REAL TIME\" sports pool door!\r\n"},
       {"random games", "win loss record"}},
      {"Auto-Magic",
       7,
       {"\r\nThis pool is running on random games picked by the computer.\r\n",
        "\r\nA Team's win loss record is used in calculating the winner.\r\n"},
       {"REAL TIME"}},
  };
  const std::vector<std::string> letter = {
      "You wander to the back room, as the door creeks open you are greeted\r\n"
      "by a stout gentleman. \"Come on in, I have been expecting you.\"\r\n"
      "\r\n"
      "\"I have an envelope here for you.\"\r\n",
      "\r\n        Dear NEW GUY\r\n\r\n"
      "    Tavik will take good care of you. If you need anything just\r\n",
      "    Don't lose it all!\r\n\r\n" + std::string(27, ' ') +
          "TAVIK SYSOP\r\n\r\n\r\n"
          "Taped to the back of the letter you find $1000 in cash!!!\r\n",
      "\r\nPlease read the On-Line help so you understand the rules here!\r\n",
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(kPlayerFile);
    std::filesystem::remove(kRosterFile);
    session.config.current_week = 3;
    session.config.cycle_days = row.cycle_days;
    session.new_player = false;
    caller.line("").line("");  // the letter's pause and the one after it
    const std::size_t sent_before = sent().size();

    look_up("NEW GUY");

    const std::string raw = sent().substr(sent_before);
    const std::string shown = plain_text(raw);
    for (const std::string& part : letter) EXPECT_TRUE(contains(shown, part)) << part;
    for (const std::string& part : row.present) EXPECT_TRUE(contains(shown, part)) << part;
    for (const std::string& part : row.absent) EXPECT_FALSE(contains(shown, part)) << part;
    // Beep and clear come before the letter; its pause before the mode line.
    EXPECT_LT(raw.find('\x07'), raw.find("You wander"));
    EXPECT_LT(raw.find("\x1b[2J"), raw.find("You wander"));
    EXPECT_LT(shown.find("Press (Enter)"), shown.find(row.cycle_days ? "random" : "REAL TIME"));
    EXPECT_TRUE(session.new_player);
    EXPECT_EQ(caller.keys_left(), 0u);
    EXPECT_FALSE(door().session_over());
    EXPECT_EQ(pool_names(), std::vector<std::string>{"NEW GUY"});
    EXPECT_EQ(visit().caller.record.cash, 1000);
    EXPECT_EQ(read_file(kRosterFile), "NEW GUY\r\n");
  }
}

TEST_F(EnrolmentScreensTest, LetterClearsOnlyInAnsiMode) {
  session.ansi_mode = false;
  session.config.current_week = 2;
  caller.line("").line("");
  look_up("NEW GUY");
  EXPECT_TRUE(contains(seen(), "Dear NEW GUY"));
  EXPECT_FALSE(contains(sent(), "\x1b[2J"));
}

}  // namespace
}  // namespace pool::door
