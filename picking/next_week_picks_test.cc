#include "picking/next_week_picks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "session/session.h"
#include "testing/door_fixture.h"
#include "testing/screen_checks.h"
#include "week_files/week_file.h"

namespace pool::picking {
namespace {

using pool::testing::count_of;
using pool::testing::directory_entries;
using pool::testing::plain_text;
using pool::testing::write_file;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::string_view kPressEnter = "Press (Enter) to continue:";

// Week 3 is on; WEEK4 holds next week's games.
class NextWeekPicksTest : public pool::testing::DoorTest {
 protected:
  NextWeekPicksTest() {
    session.config.early_picking = "Y";
    session.config.current_week = 3;
  }

  visit_state::Visit& visit() {
    if (!visit_) {
      visit_.emplace(visit_state::Visit{door(), session});
      visit_->caller.record = players::blank_record();
      visit_->caller.record.name = "TEST CALLER";
    }
    return *visit_;
  }
  players::PlayerRecord& me() { return visit().caller.record; }

  // WEEK4 with games games: visitor "VISITOR k", home "HOME k".
  void write_next_week(int games) {
    week_files::WeekFile week;
    week.games = static_cast<std::int16_t>(games);
    week.lock_time = "27010112";
    week.lock_text = "Sunday 12 pm";
    for (int k = 1; k <= games; ++k) {
      week.games_teams.push_back({"VISITOR " + std::to_string(k), "HOME " + std::to_string(k)});
    }
    write_file("WEEK4", week_files::format_week_file(week));
  }

  session::Session session;

 private:
  std::optional<visit_state::Visit> visit_;
};

TEST_F(NextWeekPicksTest, MoneyCases) {
  struct Row {
    const char* what;
    std::int32_t cash;
    std::int32_t old_wager;  // an earlier next-week wager on game 1
    const char* game1;       // typed at game 1's wager prompts
    const char* game2;
    std::array<std::int32_t, 2> wagers;
    std::int32_t cash_after;
    const char* message;  // shown on the way; "" for none
  } const rows[] = {
      {"over the limit, asked again",
       1000,
       0,
       "400\r",
       "700\r300\r",
       {400, 300},
       300,
       "You can not wager more than $500."},
      {"over the money, asked again, still over",
       100,
       0,
       "200\r150\r",
       "\r",
       {0, 0},
       100,
       "You only have $100 Left! Enter a lower Number."},
      {"out of cash", 0, 0, "5\r\r", "\r", {0, 0}, 0, "You are out of cash! Just press enter."},
      {"no smallest bet", 1000, 0, "5\r", "\r", {5, 0}, 995, ""},
      {"the limit and all the money", 600, 0, "500\r", "100\r", {500, 100}, 0, ""},
      {"over the limit twice is 0",
       1000,
       0,
       "700\r600\r",
       "10\r",
       {0, 10},
       990,
       "You can not wager more than $500."},
      {"over the limit, then over the money",
       300,
       0,
       "900\r400\r200\r",
       "\r",
       {200, 0},
       100,
       "You only have $300 Left! Enter a lower Number."},
      {"the old next-week wager is given back first",
       200,
       300,
       "500\r",
       "\r",
       {500, 0},
       0,
       "You have $500 You can only wager"},
  };
  write_next_week(2);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    me() = players::blank_record();
    me().cash = row.cash;
    if (row.old_wager > 0) {
      me().next_picks[0] = "V";
      me().next_wagers[0] = row.old_wager;
      caller.line("Y");  // change the picks
    }
    // Both games picked H; then both tie-breakers and the pause.
    caller.keys(std::string("H\r") + row.game1 + "H\r" + row.game2 + "\r\r\r");
    caller.take_new_output();
    run_next_week_picks(visit());
    const std::string shown = plain_text(caller.take_new_output());
    EXPECT_EQ(me().next_wagers[0], row.wagers[0]);
    EXPECT_EQ(me().next_wagers[1], row.wagers[1]);
    EXPECT_EQ(me().cash, row.cash_after);
    if (*row.message) {
      EXPECT_THAT(shown, HasSubstr(row.message));
    }
    EXPECT_THAT(shown, HasSubstr(kPressEnter));
    EXPECT_EQ(caller.keys_left(), 0u);
  }
  // No work file is left; the record went to pool.vpm as the picks were done.
  EXPECT_THAT(directory_entries(), ::testing::ElementsAre("WEEK4", "pool.lck", "pool.vpm"));
}

TEST_F(NextWeekPicksTest, PickAnswersAndTieBreakersOfATwelveGameWeek) {
  write_next_week(12);
  me().next_picks.fill("T");  // an old full set: 13 and 14 are emptied
  me().next_wagers.fill(0);
  me().next_wagers[13] = 7;
  me().cash = 993;
  caller.line("Y");
  // Game 1: X then Z is H, with the error line once. Game 2: Enter is H.
  // Game 3: V. Game 4: T. The rest H; every amount Enter (0).
  caller.keys("X\rZ\r\r\r\rV\r\rT\r\r");
  for (int k = 5; k <= 12; ++k) caller.keys("H\r\r");
  caller.keys("150\r\r\r");  // tie-breakers: over 99 is 0, nothing is 0
  run_next_week_picks(visit());
  const std::string shown = plain_text(caller.output());
  EXPECT_EQ(count_of(shown, "Error, enter H V T or Q to Quit."), 1u);
  EXPECT_THAT(shown,
              HasSubstr("Error, enter H V T or Q to Quit.\r\n(V) VISITOR 1 at (H) HOME 1 > Z"));
  const std::array<std::string, 14> picks = {"H", "H", "V", "T", "H", "H", "H",
                                             "H", "H", "H", "H", "H", "",  ""};
  EXPECT_EQ(me().next_picks, picks);
  EXPECT_EQ(me().next_wagers, (std::array<std::int32_t, 14>{}));
  EXPECT_EQ(me().cash, 1000);
  EXPECT_EQ(me().next_total_guess, 0);
  EXPECT_EQ(me().next_home_guess, 0);
  EXPECT_THAT(shown, HasSubstr("Games for Week 4 have been enabled."));
  EXPECT_THAT(shown, HasSubstr("You can change your picks or wager anytime\r\nbefore the door "
                               "locks next week.\r\n"));
  // No work file is left; the record went to pool.vpm as the picks were done.
  EXPECT_THAT(directory_entries(), ::testing::ElementsAre("WEEK4", "pool.lck", "pool.vpm"));
}

TEST_F(NextWeekPicksTest, QuitAtTheThirdGameChangesNothing) {
  write_next_week(4);
  me().cash = 900;
  me().next_picks[0] = "V";
  me().next_wagers[0] = 100;
  me().next_total_guess = 33;
  const players::PlayerRecord before = me();
  caller.line("Y");
  caller.keys("H\r50\rV\r60\rQ\r");
  run_next_week_picks(visit());
  EXPECT_EQ(me(), before);
  EXPECT_THAT(directory_entries(), ::testing::ElementsAre("WEEK4"));
  EXPECT_THAT(plain_text(caller.output()), Not(HasSubstr(kPressEnter)));
  EXPECT_EQ(caller.keys_left(), 0u);
}

// A hang-up anywhere before the closing words is a Q: the games asked so far
// and the tie-breakers alike.
TEST_F(NextWeekPicksTest, HangUpWhilePickingChangesNothing) {
  const struct {
    const char* name;
    const char* keys;
  } rows[] = {
      {"at the second game", "H\r50\r"},
      {"at the first tie-breaker", "H\r50\rV\r\rT\r10\r"},
      {"at the second tie-breaker", "H\r50\rV\r\rT\r10\r40\r"},
      {"with a figure typed but not entered", "H\r50\rV\r\rT\r10\r40\r2"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    pool::testing::TempDir fresh;
    pool::testing::ScriptedConnection line(&clock);
    services::DoorServices services(line, clock, pool::testing::test_settings());
    write_next_week(3);
    visit_state::Visit hung_up{services, session};
    hung_up.caller.record = players::blank_record();
    hung_up.caller.record.cash = 900;
    hung_up.caller.record.next_total_guess = 33;
    hung_up.caller.record.next_home_guess = 12;
    const players::PlayerRecord before = hung_up.caller.record;
    line.keys(row.keys).hang_up();
    run_next_week_picks(hung_up);
    EXPECT_EQ(hung_up.caller.record, before);
    EXPECT_THAT(directory_entries(), ::testing::ElementsAre("WEEK4"));
  }
}

TEST_F(NextWeekPicksTest, PicksAlreadyMadeAreShownAndKept) {
  write_next_week(4);
  me().next_picks = {"V", "H", "T", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " "};
  me().next_wagers = {10, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  me().next_total_guess = 41;
  me().next_home_guess = 24;
  const players::PlayerRecord before = me();
  caller.line("N");
  run_next_week_picks(visit());
  pool::testing::ScreenModel& shown = screen();
  EXPECT_EQ(shown.row_text(2), "You have already picked next weeks games.");
  EXPECT_EQ(shown.row_text(4), "VISITOR 1  will defeat  HOME 1  and you wagered $10");
  EXPECT_EQ(shown.row_text(5), "HOME 2  will defeat  VISITOR 2  and you wagered $200");
  EXPECT_EQ(shown.row_text(6), "VISITOR 3  and  HOME 3   will tie,  and you wagered $0");
  EXPECT_EQ(shown.row_text(7), "");  // game 4 has no pick: no line
  EXPECT_EQ(shown.row_text(8), "Last game Total Points is 41, and the Home Team will score 24.");
  EXPECT_EQ(shown.row_text(10), "Do you want to change these picks? (Y/N) > N");
  EXPECT_EQ(shown.cell(4, 1).foreground, 10);   // visitor bright green
  EXPECT_EQ(shown.cell(4, 25).foreground, 9);   // home bright blue
  EXPECT_EQ(shown.cell(4, 50).foreground, 15);  // the amount bright white
  EXPECT_EQ(me(), before);
  EXPECT_THAT(plain_text(caller.output()), Not(HasSubstr(kPressEnter)));
  EXPECT_THAT(directory_entries(), ::testing::ElementsAre("WEEK4"));
}

TEST_F(NextWeekPicksTest, WorkFileIsTheNodes) {
  services::DoorSettings settings = pool::testing::test_settings();
  settings.caller.node = 2;
  make_door(settings);
  write_next_week(1);
  // A write of node 2's work file that fails is fatal and names it.
  file_system.fail(pool::testing::FileCall::write, "next2.vpm", EIO);
  caller.keys("V\r20\r");
  EXPECT_EQ(pool::testing::exit_code_of([&] { run_next_week_picks(visit()); }), 99);
  EXPECT_THAT(console.str(), HasSubstr("next2.vpm"));
}

TEST_F(NextWeekPicksTest, AutoMagicClosingNamesTheWeek) {
  session.config.cycle_days = 4;
  write_next_week(1);
  caller.keys("V\r20\r7\r3\r\r");
  run_next_week_picks(visit());
  const std::string shown = plain_text(caller.output());
  EXPECT_THAT(shown,
              HasSubstr("You can change your picks until the scores are updated for week 4.\r\n"));
  EXPECT_EQ(me().next_picks[0], "V");
  EXPECT_EQ(me().next_wagers[0], 20);
  EXPECT_EQ(me().cash, 980);
  EXPECT_EQ(me().next_total_guess, 7);
  EXPECT_EQ(me().next_home_guess, 3);
}

// The games asked are the count of the file's line 1, at most 14; lines
// after them (an empty line at the end, a pair beyond the count) are no
// game, and no wager goes on them.
TEST_F(NextWeekPicksTest, TheGamesAreTheCountOfLineOne) {
  auto week_file = [](const char* count, int pairs, const char* tail) {
    std::string bytes = std::string(count) + "\r\n27010112\r\nSunday 12 pm\r\n";
    for (int k = 1; k <= pairs; ++k) {
      bytes += "VISITOR " + std::to_string(k) + "\r\nHOME " + std::to_string(k) + "\r\n";
    }
    return bytes + tail;
  };
  const struct {
    const char* name;
    std::string bytes;
    int games;
  } rows[] = {
      {"3 games, an empty line at the end", week_file("3", 3, "\r\n"), 3},
      {"3 games, a fourth pair", week_file("3", 4, ""), 3},
      {"14 games, a fifteenth pair", week_file("14", 15, ""), 14},
      {"20 announced, 15 pairs", week_file("20", 15, ""), 14},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    write_file("WEEK4", row.bytes);
    me() = players::blank_record();
    // H and $10 on every game asked, then the two tie-breakers and the pause.
    for (int k = 0; k < row.games; ++k) caller.keys("H\r10\r");
    caller.keys("7\r3\r\r");
    caller.take_new_output();
    run_next_week_picks(visit());
    const std::string shown = plain_text(caller.take_new_output());
    EXPECT_EQ(caller.keys_left(), 0u);
    EXPECT_EQ(count_of(shown, "Amount to wager on this game?"),
              static_cast<std::size_t>(row.games));
    EXPECT_THAT(shown, Not(HasSubstr("VISITOR " + std::to_string(row.games + 1) + " ")));
    EXPECT_EQ(me().cash, 1000 - 10 * row.games);
    for (std::size_t k = 0; k < players::kGames; ++k) {
      const bool asked = k < static_cast<std::size_t>(row.games);
      EXPECT_EQ(me().next_wagers[k], asked ? 10 : 0) << "game " << k + 1;
      EXPECT_EQ(me().next_picks[k], asked ? "H" : "") << "game " << k + 1;
    }
    EXPECT_EQ(me().next_total_guess, 7);
    EXPECT_EQ(me().next_home_guess, 3);
  }
}

// Already picked: the picks shown are those of the announced games only.
TEST_F(NextWeekPicksTest, PicksShownAreThoseOfTheAnnouncedGames) {
  write_file("WEEK4",
             "1\r\n27010112\r\nSunday 12 pm\r\nVISITOR 1\r\nHOME 1\r\n"
             "VISITOR 2\r\nHOME 2\r\n");
  me().next_picks.fill("V");
  me().next_wagers[1] = 40;  // left over in a position the week does not have
  caller.line("N");
  run_next_week_picks(visit());
  const std::string shown = plain_text(caller.output());
  EXPECT_THAT(shown, HasSubstr("VISITOR 1  will defeat  HOME 1"));
  EXPECT_THAT(shown, Not(HasSubstr("VISITOR 2")));
}

TEST_F(NextWeekPicksTest, RefusalsPause) {
  struct Row {
    const char* early_picking;
    bool week_file;
    const char* message;
    int games = 2;  // of the week file
  } const rows[] = {
      {"N", true, "Sorry, this option is not enabled on this system."},
      {"y", true, "Sorry, this option is not enabled on this system."},
      {"Y", false, "Sorry there are no games scheduled for next week."},
      {"Y", true, "Sorry there are no games scheduled for next week.", 0},
  };
  for (const Row& row : rows) {
    session.config.early_picking = row.early_picking;
    std::filesystem::remove("WEEK4");
    if (row.week_file) write_next_week(row.games);
    caller.keys("\r");
    caller.take_new_output();
    const players::PlayerRecord before = me();
    run_next_week_picks(visit());
    const std::string shown = plain_text(caller.take_new_output());
    EXPECT_THAT(shown, HasSubstr(row.message)) << row.early_picking;
    EXPECT_THAT(shown, HasSubstr(kPressEnter)) << row.early_picking;
    EXPECT_EQ(me(), before);
  }
}

}  // namespace
}  // namespace pool::picking
