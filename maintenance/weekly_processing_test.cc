// One week worked out by hand: five players (one without picks, one with
// next week's picks carried in), three games, known results. Every file the
// run writes is compared with what the week must give, written out here.

#include "maintenance/weekly_processing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "files/derived_files.h"
#include "maintenance/maintenance_menu.h"
#include "maintenance/other_node_run.h"
#include "maintenance/run_start_checks.h"
#include "maintenance/testing/configuration_fixture.h"
#include "players/player_index.h"
#include "players/player_record.h"
#include "session/session.h"
#include "testing/door_fixture.h"
#include "testing/screen_checks.h"
#include "visit_state/player_file.h"
#include "week_files/results_file.h"
#include "week_files/week_file_store.h"

namespace pool::maintenance {
namespace {

using players::PlayerRecord;
using pool::testing::crlf_lines;
using pool::testing::directory_entries;
using pool::testing::plain_text;
using pool::testing::read_file;
using pool::testing::write_file;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

std::string repeat(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

void set_picks(std::array<std::string, players::kGames>& picks, std::string_view letters) {
  for (std::size_t k = 0; k < letters.size(); ++k) picks[k] = std::string(1, letters[k]);
}

PlayerRecord named(std::string name) {
  PlayerRecord record = players::blank_record();
  record.name = std::move(name);
  return record;
}

PlayerRecord team(std::string name, std::int16_t wins, std::int16_t losses, std::int16_t ties) {
  PlayerRecord record = named(std::move(name));
  record.picks[0] = "A";
  record.team_wins() = wins;
  record.team_losses() = losses;
  record.team_ties() = ties;
  return record;
}

// The players as week 1 left them and week 2's picks made them.
std::vector<PlayerRecord> week_two_players() {
  PlayerRecord ann = named("ANN");  // every pick right, three payouts
  set_picks(ann.picks, "HVT");
  ann.wagers[0] = 10;
  ann.wagers[1] = 11;
  ann.wagers[2] = 500;
  ann.cash = 479;
  ann.played = "Y";
  ann.week_points = 2;
  ann.total_guess = 44;
  ann.home_guess = 20;
  ann.season_points = 2;
  ann.weeks_scored = 1;
  ann.games_played = 3;

  PlayerRecord bob = named("BOB");  // every pick wrong, the exact total
  set_picks(bob.picks, "VHH");
  bob.wagers[0] = 50;
  bob.wagers[2] = 25;
  bob.cash = 1115;
  bob.played = "Y";
  bob.week_points = 3;
  bob.total_guess = 46;
  bob.home_guess = 10;
  bob.season_points = 3;
  bob.weeks_scored = 1;
  bob.games_played = 3;

  PlayerRecord cat = named("CAT");  // every pick right, total guess over
  set_picks(cat.picks, "HVT");
  cat.played = "Y";
  cat.week_points = 1;
  cat.total_guess = 47;
  cat.home_guess = 30;
  cat.season_points = 1;
  cat.weeks_scored = 1;
  cat.games_played = 3;

  PlayerRecord dan = named("DAN");  // every pick right, next week's picks in
  set_picks(dan.picks, "HVT");
  dan.wagers[0] = 100;
  dan.cash = 850;
  set_picks(dan.next_picks, "VH");
  dan.next_wagers[0] = 20;
  dan.next_wagers[1] = 30;
  dan.next_total_guess = 10;
  dan.next_home_guess = 5;
  dan.played = "Y";
  dan.week_points = 2;
  dan.total_guess = 44;
  dan.home_guess = 21;
  dan.season_points = 2;
  dan.weeks_scored = 1;
  dan.games_played = 3;

  PlayerRecord eve = named("EVE");  // no picks this week
  eve.picks.fill(" ");
  eve.cash = 1200;
  eve.week_won = 30;
  eve.week_lost = 20;
  eve.week_points = 2;
  eve.season_points = 2;
  eve.weeks_scored = 1;
  eve.games_played = 3;

  return {ann,
          bob,
          cat,
          dan,
          eve,
          team("BEARS", 1, 0, 0),
          team("LIONS", 0, 1, 0),
          team("JETS", 0, 1, 0),
          team("GIANTS", 1, 0, 0),
          team("COLTS", 0, 0, 1),
          team("RAMS", 0, 0, 1)};
}

// What the run must leave in every record, worked out by hand.
std::vector<PlayerRecord> scored_players() {
  std::vector<PlayerRecord> out = week_two_players();
  PlayerRecord& ann = out[0];  // $10 +10, $11 +1, $500 +490
  set_picks(ann.last_picks, "HVTHHHHHHHHHHH");
  ann.last_wagers[0] = 10;
  ann.last_wagers[1] = 1;
  ann.last_wagers[2] = 490;
  ann.picks.fill("H");
  ann.wagers.fill(0);
  ann.cash = 1501;
  ann.week_won = 501;
  ann.total_guess = 0;  // the guesses go with the week's picks
  ann.home_guess = 0;
  ann.week_lost = 0;
  ann.played = "N";
  ann.week_points = 3;
  ann.season_points = 5;
  ann.weeks_scored = 2;
  ann.games_played = 6;

  PlayerRecord& bob = out[1];  // the bonus of 2 alone, 75 lost
  set_picks(bob.last_picks, "VHHHHHHHHHHHHH");
  bob.last_wagers[0] = 50;
  bob.last_wagers[2] = 25;
  bob.picks.fill("H");
  bob.wagers.fill(0);
  bob.cash = 1115;
  bob.week_won = 0;
  bob.total_guess = 0;
  bob.home_guess = 0;
  bob.week_lost = 75;
  bob.played = "N";
  bob.week_points = 2;
  bob.season_points = 5;
  bob.weeks_scored = 2;
  bob.games_played = 6;

  PlayerRecord& cat = out[2];
  set_picks(cat.last_picks, "HVTHHHHHHHHHHH");
  cat.picks.fill("H");
  cat.played = "N";
  cat.total_guess = 0;
  cat.home_guess = 0;
  cat.week_points = 3;
  cat.season_points = 4;
  cat.weeks_scored = 2;
  cat.games_played = 6;

  PlayerRecord& dan = out[3];  // $100 +90; next week carried in
  set_picks(dan.last_picks, "HVTHHHHHHHHHHH");
  dan.last_wagers[0] = 90;
  dan.picks.fill(" ");
  set_picks(dan.picks, "VH");
  dan.wagers.fill(0);
  dan.wagers[0] = 20;
  dan.wagers[1] = 30;
  dan.total_guess = 10;
  dan.home_guess = 5;
  dan.next_picks[0] = " ";
  dan.next_wagers.fill(0);
  dan.cash = 1040;
  dan.week_won = 90;
  dan.week_lost = 0;
  dan.played = "Y";
  dan.week_points = 3;
  dan.season_points = 5;
  dan.weeks_scored = 2;
  dan.games_played = 6;

  PlayerRecord& eve = out[4];  // not scored: the points, the count, the reset
  eve.week_points = 0;
  eve.picks.fill("H");  // the week turns over for her too: reset to the home teams
  eve.weeks_scored = 2;

  out[5] = team("BEARS", 1, 1, 0);
  out[6] = team("LIONS", 1, 1, 0);
  out[7] = team("JETS", 1, 1, 0);
  out[8] = team("GIANTS", 1, 1, 0);
  out[9] = team("COLTS", 0, 0, 2);
  out[10] = team("RAMS", 0, 0, 2);
  return out;
}

const std::string kWeeklyHeader =
    crlf_lines({"", "  @X0E                           Winner's by the Week", "",
                "  @X09                        Name           Week      Wins",
                "@X0D                  -------------------------------------------"});
const std::string kWeekOneWinner =
    "@X0A" + sp(31) + "BOB" + "@X0B" + sp(9) + "1" + "@X0C" + sp(9) + "3";

class WeeklyRunTest : public pool::testing::DoorTest {
 protected:
  WeeklyRunTest() {
    services::DoorSettings settings = pool::testing::test_settings("ANN");
    settings.config_file_name = "pool.cnf";
    make_door(settings);
    file_system.set_free_space(std::int64_t{1} << 30);
    SetUpFiles();
  }

  // The session and the week's files, in the current directory.
  void SetUpFiles() {
    session.config = testing::maintenance_test_configuration();
    session.sysop_rights = true;
    session.own_name = "ANN";

    write_file("pool.cnf", format_configuration(session.config));
    std::string pool;
    for (const PlayerRecord& record : week_two_players()) pool += players::encode_record(record);
    write_file("pool.vpm", pool);
    write_file("users.vpm", crlf_lines({"ANN", "BOB", "CAT", "DAN", "EVE"}));
    write_file("teams.vpm",
               crlf_lines({"Bears", "(1-0-0)", "Lions", "(0-1-0)", "JETS", "(0-1-0)", "GIANTS",
                           "(1-0-0)", "Colts", "(0-0-1)", "Rams", "(0-0-1)"}));
    write_file("WEEK3", crlf_lines({"2", "27011013", "Sunday at 1:00 PM", "Bears", "GIANTS", "JETS",
                                    "RAMS"}));
    write_file("weekly.vpm", kWeeklyHeader + crlf_lines({kWeekOneWinner}));
    write_file("high.vpm", crlf_lines({"BOB", "3"}));
    write_file("cash.vpm", crlf_lines({"EVE", "200"}));
    write_file("lastweek.vpm", crlf_lines({"BOB", "3"}));
  }

  visit_state::Visit& visit() {
    if (!visit_) {
      visit_.emplace(visit_state::Visit{door(), session});
      visit_->caller.record = week_two_players()[0];
      visit_->caller.number = 0;
    }
    return *visit_;
  }

  std::vector<PlayerRecord> records_on_file() {
    const std::string bytes = read_file("pool.vpm");
    std::vector<PlayerRecord> out;
    for (std::size_t at = 0; at + players::kRecordSize <= bytes.size();
         at += players::kRecordSize) {
      out.push_back(
          *players::decode_record(std::string_view(bytes).substr(at, players::kRecordSize)));
    }
    return out;
  }

  // The sysop's R with this week's results, Y, the run's Enter, then Q.
  void run_week_from_the_menu() {
    caller.line("R").line("h").line("v").line("T").line("46").line("23").line("y").line("").line(
        "Q");
    maintenance_menu(visit());
  }

  session::Session session;
  std::optional<visit_state::Visit> visit_;
};

// The pool's state with no door services at all, as a run without a caller
// has it: the door's files on the test's file system and clock, reports to a
// console of its own and to the error log in the door's words (the same
// node and caller), and ANN's record current, as visit() has it.
struct StateWithoutDoor {
  StateWithoutDoor(files::FileSystem& system, files::Clock& clock, session::Session& session,
                   int node)
      : reports(console, system, clock, "", node, session.own_name),
        files(system, clock, reports, files::FileSettings{5, false}),
        state(files, session, "pool.cnf") {
    state.caller.record = week_two_players()[0];
    state.caller.number = 0;
  }
  std::ostringstream console;
  files::ConsoleFileReports reports;
  files::DoorFiles files;
  visit_state::PoolState state;
};

TEST_F(WeeklyRunTest, EveryRecordIsScoredFieldByField) {
  run_week_from_the_menu();
  const std::vector<PlayerRecord> expected = scored_players();
  const std::vector<PlayerRecord> actual = records_on_file();
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    const PlayerRecord& e = expected[i];
    const PlayerRecord& a = actual[i];
    EXPECT_EQ(a.name, e.name);
    EXPECT_EQ(a.picks, e.picks);
    EXPECT_EQ(a.last_picks, e.last_picks);
    EXPECT_EQ(a.wagers, e.wagers);
    EXPECT_EQ(a.cash, e.cash);
    EXPECT_EQ(a.week_won, e.week_won);
    EXPECT_EQ(a.week_lost, e.week_lost);
    EXPECT_EQ(a.next_picks, e.next_picks);
    EXPECT_EQ(a.next_wagers, e.next_wagers);
    EXPECT_EQ(a.next_total_guess, e.next_total_guess);
    EXPECT_EQ(a.next_home_guess, e.next_home_guess);
    EXPECT_EQ(a.last_wagers, e.last_wagers);
    EXPECT_EQ(a.played, e.played);
    EXPECT_EQ(a.week_points, e.week_points);
    EXPECT_EQ(a.total_guess, e.total_guess);
    EXPECT_EQ(a.season_points, e.season_points);
    EXPECT_EQ(a.home_guess, e.home_guess);
    EXPECT_EQ(a.weeks_scored, e.weeks_scored);
    EXPECT_EQ(a.games_played, e.games_played);
  }
  // The sysop's own record is current again.
  EXPECT_EQ(visit().caller.record, expected[0]);
}

// The run leaves pool.idx and pool.stm made for the files it wrote, so the
// visit after it finds its caller through the index instead of checking
// the player files whole again.
TEST_F(WeeklyRunTest, TheRunLeavesTheIndexMadeForTheFilesItWrote) {
  write_file("pool.stm", "left by an earlier visit");
  run_week_from_the_menu();
  files::DoorFiles& files = door().files();
  files::FileLock held = files.lock_exclusive();
  ASSERT_TRUE(players::stamp_holds(files));
  // The players are on the roster; the teams' records after them are not.
  const std::vector<std::string> roster = {"ANN", "BOB", "CAT", "DAN", "EVE"};
  const std::vector<PlayerRecord> records = records_on_file();
  ASSERT_GT(records.size(), roster.size());
  for (std::size_t n = 0; n < records.size(); ++n) {
    SCOPED_TRACE(records[n].name);
    const players::IndexedName found = players::look_up_indexed(files, records[n].name);
    EXPECT_EQ(found.answer, players::IndexedName::Answer::found);
    EXPECT_EQ(found.record_no, static_cast<std::int32_t>(n));
    EXPECT_EQ(found.on_roster, n < roster.size());
  }
}

// high.vpm and cash.vpm name the leaders of this run, or nobody (an empty
// file, "NO ONE" on the menu) when nobody is above the start; the leaders
// of an earlier week never stay.
TEST_F(WeeklyRunTest, EveryRunWritesItsOwnLeadersOrNone) {
  const struct {
    const char* label;
    std::int32_t ann_cash;  // ANN wins $501 this week
    bool points;            // the players keep their season points
    std::string high;
    std::string cash;
  } rows[] = {
      {"leaders above the start", 479, true, crlf_lines({"ANN", "5"}), crlf_lines({"ANN", "501"})},
      {"nobody above the start", -600, false, "", ""},
      {"points but no money", -600, true, crlf_lines({"ANN", "5"}), ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    SetUpFiles();
    visit_.reset();
    std::vector<PlayerRecord> players = week_two_players();
    for (PlayerRecord& player : players) {
      if (player.picks[0] == "A") continue;
      player.cash = player.name == "ANN" ? row.ann_cash : 500;
      if (!row.points) {
        player.season_points = 0;
        player.picks.fill(" ");
        player.next_picks.fill(" ");
      }
    }
    std::string pool;
    for (const PlayerRecord& record : players) pool += players::encode_record(record);
    write_file("pool.vpm", pool);
    visit().caller.record = players[0];  // the sysop's record as loaded
    run_week_from_the_menu();
    EXPECT_EQ(read_file("high.vpm"), row.high);
    EXPECT_EQ(read_file("cash.vpm"), row.cash) << "the earlier leader EVE with $200 stayed";
  }
}

// The season's ledger of week 1 (where BOB's 3 points were 1 pick right
// and the bonus of 2); week 2 adds its lines.
const char* const kWeekOneLedger =
    "week,name,picked,correct,bonus,points,won,lost,cash,rank\r\n"
    "1,\"ANN\",3,2,0,2,0,0,479,3\r\n"
    "1,\"BOB\",3,1,2,3,0,0,1115,1\r\n"
    "1,\"CAT\",3,1,0,1,0,0,1000,5\r\n"
    "1,\"DAN\",3,2,0,2,0,0,850,4\r\n"
    "1,\"EVE\",3,2,0,2,30,20,1200,2\r\n";

// The winning percentage is the season's correct picks over the games
// picked, from the ledger: BOB's bonus points are no picks, and EVE, who
// did not pick this week, has 3 games picked, below the minimum of 4.
TEST_F(WeeklyRunTest, StandingsFilesByteForByte) {
  write_file("ledger.csv", kWeekOneLedger);
  run_week_from_the_menu();
  const std::string header_rule =
      "@X0D       --------------------------------------------------------";
  auto scores_line = [](const char* name, const char* games, const char* pct, const char* week,
                        const char* total) {
    return std::string("@X0A ") + name + " @X0B " + games + "@X0F" + pct + "% " + "  " + "@X0A" +
           week + "  @X0C" + total;
  };
  EXPECT_EQ(read_file("scores.bul"),
            crlf_lines({
                "",
                "         @X0E         Current Player Standing's   Week 2",
                "",
                "         @X09               Games      Winning     Last     Total ",
                "         @X09      Name     Played    Percentage   Week     Points ",
                header_rule,
                // the leader (high.vpm) first, then the partition sort's order
                scores_line("                ANN", "      6", "       83.33", "    3", "       5"),
                scores_line("                BOB", "      6", "       16.67", "    2", "       5"),
                scores_line("                DAN", "      6", "       83.33", "    3", "       5"),
                scores_line("                CAT", "      6", "       66.67", "    3", "       4"),
                scores_line("                EVE", "      3", "        0.00", "    0", "       2"),
            }));
  auto cash_line = [](const char* name, const char* games, const char* pct, const char* won,
                      const char* lost, const char* money) {
    return std::string("@X0A ") + name + " @X0B " + games + "@X0F" + pct + "% " + "@X0A " + won +
           "@X0C" + lost + " @X0D  $" + money;
  };
  EXPECT_EQ(
      read_file("cash.bul"),
      crlf_lines({
          "",
          "         @X0E          Top Cash Money Winner's    Week 2",
          "",
          "         @X09              Games    Winning    Last Week    Total ",
          "         @X09      Name    Played   Percent    @X0AWon  @X0CLost   @X09 Money",
          header_rule,
          cash_line("                ANN", "    6", "     83.33", "   501", "     0", " 1501"),
          cash_line("                EVE", "    3", "      0.00", "    30", "    20", " 1200"),
          cash_line("                BOB", "    6", "     16.67", "     0", "    75", " 1115"),
          cash_line("                DAN", "    6", "     83.33", "    90", "     0", " 1040"),
          cash_line("                CAT", "    6", "     66.67", "     0", "     0", " 1000"),
      }));
  // Week 2's lines in roster order, each with its place in the scores
  // bulletin; EVE, who had no picks, won and lost nothing this week.
  EXPECT_EQ(read_file("ledger.csv"), std::string(kWeekOneLedger) +
                                         "2,\"ANN\",3,3,0,3,501,0,1501,1\r\n"
                                         "2,\"BOB\",3,0,2,2,0,75,1115,2\r\n"
                                         "2,\"CAT\",3,3,0,3,0,0,1000,4\r\n"
                                         "2,\"DAN\",3,3,0,3,90,0,1040,3\r\n"
                                         "2,\"EVE\",0,0,0,0,0,0,1200,5\r\n");
  // ANN, CAT and DAN made 3. On the total CAT's 47 went over; ANN and DAN
  // both guessed 44; on the home score DAN's 21 beats ANN's 20. DAN's early
  // picks for next week carried in 10 and 5, which would have lost to ANN's
  // 44 on the total: the tie-break uses the guesses made for this week.
  EXPECT_EQ(read_file("lastweek.vpm"), "DAN\r\n3\r\n");
  EXPECT_EQ(read_file("high.vpm"), "ANN\r\n5\r\n");
  EXPECT_EQ(read_file("cash.vpm"), "ANN\r\n501\r\n");
  const std::string weekly =
      kWeeklyHeader + crlf_lines({kWeekOneWinner, "@X0A" + sp(31) + "DAN" + "@X0B" + sp(9) + "2" +
                                                      "@X0C" + sp(9) + "3"});
  EXPECT_EQ(read_file("weekly.vpm"), weekly);
  EXPECT_EQ(read_file("winners.bul"), weekly);
  EXPECT_EQ(read_file("winners.vpm"), sp(21) + "DAN" + sp(4) + "3" + sp(4) + "5\r\n");
}

// DAN guesses the total exactly: 3 right and the bonus of 2 make 5 points,
// the week's winning score (winners by week, the announcement), but the
// menu shows lastweek.vpm as "Correct Picks": there the 3 picks alone.
TEST_F(WeeklyRunTest, TheWinnersCorrectPicksLeaveTheBonusOut) {
  std::vector<PlayerRecord> players = week_two_players();
  players[3].total_guess = 46;
  std::string pool;
  for (const PlayerRecord& record : players) pool += players::encode_record(record);
  write_file("pool.vpm", pool);
  run_week_from_the_menu();
  EXPECT_EQ(read_file("lastweek.vpm"), "DAN\r\n3\r\n");
  EXPECT_THAT(read_file("weekly.vpm"),
              HasSubstr("@X0A" + sp(31) + "DAN" + "@X0B" + sp(9) + "2" + "@X0C" + sp(9) + "5"));
  EXPECT_THAT(plain_text(caller.output()), HasSubstr("WINNER!!!   DAN with 5 Wins."));
}

// A week nobody picked: every player ties on 0 points and the first on the
// roster wins, whatever guesses a record still holds from another week
// (the last one scored, or next week's carried in by the reset).
TEST_F(WeeklyRunTest, AWeekNobodyPickedIsNotWonOnAnotherWeeksGuesses) {
  struct Row {
    const char* held;
    std::int16_t total, home, next_total, next_home;
  };
  const Row rows[] = {{"last week's guesses", 46, 23, 0, 0},
                      {"next week's early guesses", 0, 0, 46, 23}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.held);
    SetUpFiles();
    std::vector<PlayerRecord> players = week_two_players();
    for (std::size_t i = 0; i < 5; ++i) {
      players[i].picks.fill(" ");
      players[i].next_picks.fill(" ");
    }
    players[1].total_guess = row.total;
    players[1].home_guess = row.home;
    if (row.next_total != 0) {
      set_picks(players[1].next_picks, "VH");
      players[1].next_total_guess = row.next_total;
      players[1].next_home_guess = row.next_home;
    }
    std::string pool;
    for (const PlayerRecord& record : players) pool += players::encode_record(record);
    write_file("pool.vpm", pool);
    visit_.reset();
    visit().caller.record = players[0];
    run_week_from_the_menu();
    EXPECT_EQ(read_file("lastweek.vpm"), "ANN\r\n0\r\n");
    EXPECT_EQ(records_on_file()[1].week_points, 0);
  }
}

// Nobody picks in week 3 either: the reset left the home team in every
// game (line 11 "HOME") but no guess, so the exact total of week 2 gives
// no bonus in week 3, and the tie on 2 points goes to roster order.
TEST_F(WeeklyRunTest, TheRunClearsTheGuessesWithThePicks) {
  run_week_from_the_menu();
  const std::vector<PlayerRecord> after_week_two = records_on_file();
  EXPECT_EQ(after_week_two[1].total_guess, 0);  // BOB guessed 46 for week 2
  EXPECT_EQ(after_week_two[1].home_guess, 0);
  EXPECT_EQ(after_week_two[3].total_guess, 10);  // DAN's early guesses for week 3
  EXPECT_EQ(after_week_two[3].home_guess, 5);

  write_file("WEEK4",
             crlf_lines({"2", "27011713", "Sunday at 1:00 PM", "Bears", "GIANTS", "JETS", "RAMS"}));
  caller.line("R").line("y").line("h").line("h").line("45").line("30").line("y").line("").line("Q");
  maintenance_menu(visit());
  ASSERT_EQ(session.config.current_week, 4) << plain_text(caller.output());
  const std::vector<PlayerRecord> after_week_three = records_on_file();
  EXPECT_EQ(after_week_three[1].week_points, 2);  // both home teams, no bonus
  EXPECT_EQ(after_week_three[1].season_points, 7);
  EXPECT_EQ(read_file("lastweek.vpm"), "ANN\r\n2\r\n");
}

TEST_F(WeeklyRunTest, ResultsTeamsListingAndConfigurationByteForByte) {
  run_week_from_the_menu();
  EXPECT_EQ(read_file("results.vpm"), "H\r\nV\r\nT\r\n46\r\n");
  EXPECT_EQ(
      read_file("last.vpm"),
      crlf_lines({"@X0ALIONS @X0E defeated @X0C BEARS @X0E at home......................",
                  "@X0AJETS @X0E defeated @X0C GIANTS @X0E on the road..................",
                  "@X0ACOLTS @X0E and @X0C RAMS @X0E tied...............................", ""}));
  EXPECT_EQ(read_file("points.vpm"), "@X0ETotal score in the last game was @X0C46 @X0EPoints.\r\n");
  EXPECT_EQ(read_file("teams.vpm"), crlf_lines({"Bears", "(1-1-0)", "GIANTS", "(1-1-0)", "JETS",
                                                "(1-1-0)", "RAMS", "(0-0-2)"}));
  const std::string dots = repeat(" .", 11);
  EXPECT_EQ(
      read_file("viewold.vpm"),
      crlf_lines({
          "@X0E                   Listing of all player picks for Week 2",
          "",
          "@X0D                Name      Wins Played A B C D E F G H I J K L M N PTS/HOME",
          sp(11) + "@X0CACTUAL RESULTS@X0A" + sp(13) + "H V T" + dots + "  46/23@X0C WINS",
          "$RED$" + sp(22) + "ANN$WHITE$   2$BLUE$    Y$GREEN$    H V T" + dots + "  44 20@X0C  3",
          "$RED$" + sp(22) + "BOB$WHITE$   3$BLUE$    Y$GREEN$    V H H" + dots + "  46 10@X0C  2",
          "$RED$" + sp(22) + "CAT$WHITE$   1$BLUE$    Y$GREEN$    H V T" + dots + "  47 30@X0C  3",
          "$RED$" + sp(22) + "DAN$WHITE$   2$BLUE$    Y$GREEN$    H V T" + dots + "  44 21@X0C  3",
          "$RED$" + sp(22) + "EVE$WHITE$   2$BLUE$    N$GREEN$    ." + repeat(" .", 13) +
              "   0  0@X0C  0",
      }));

  auto config = testing::maintenance_test_configuration();
  config.current_week = 3;
  config.games_this_week = 2;
  config.lock_time = "27011013";
  config.lock_state = "UNLOCKED";
  EXPECT_EQ(session.config, config);
  // The 24 lines (week 3 loaded from WEEK3: 2 games, its lock time and text,
  // picking open again) and the comment block: 53 lines, CR LF.
  EXPECT_EQ(read_file("pool.cnf"),
            "BIOS\r\n"
            "0\r\n"
            "Test Board\r\n"
            "welcome.ans\r\n"
            "closing.ans\r\n"
            "Y\r\n"
            "scores.bul\r\n"
            "cash.bul\r\n"
            "winners.bul\r\n"
            "NONE\r\n"
            "HOME\r\n"
            "UNLOCKED\r\n"
            "Sam Sysop\r\n"
            "NONAME\r\n"
            "2\r\n"
            "4\r\n"
            "3\r\n"
            "2\r\n"
            "0\r\n"
            "1\r\n"
            "Pro Football\r\n"
            "27011013\r\n"
            "27010309\r\n"
            "Sunday at 1:00 PM\r\n"
            "\r\n"
            "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n"
            "Settings of the pool door - change them with poolsetup set DIR KEY VALUE\r\n"
            "\r\n"
            "Line  1 - Door Driver Use HANDSHAKE,BIOS,INTERRUPT or PCBTRAP\r\n"
            "Line  2 - Number kept by the door\r\n"
            "Line  3 - BBS System Name\r\n"
            "Line  4 - Initial welcome screen.\r\n"
            "Line  5 - Closing screen\r\n"
            "Line  6 - Allow next week game picking early.\r\n"
            "Line  7 - Drive:\\Path\\ Bulletin Scores File\r\n"
            "Line  8 - Drive:\\Path\\ Bulletin of Cash Winners\r\n"
            "Line  9 - Drive:\\Path\\ Weekly Winners Bulletin\r\n"
            "Line 10 - Drive:\\Path\\ Special Sysop Bulletin\r\n"
            "Line 11 - Reset Users Picks to HOME or NULL after Maintenance.\r\n"
            "Line 12 - LOCKED or UNLOCKED\r\n"
            "Line 13 - Sysop Name\r\n"
            "Line 14 - Remote Maintenance User Name or NONAME\r\n"
            "Line 15 - Bonus points for the last game's exact total (poolsetup set bonus)\r\n"
            "Line 16 - Minimum number of Games for Winning Percentage\r\n"
            "Line 17 - Current Week Number, Start with 0 if new\r\n"
            "Line 18 - Number of games this week\r\n"
            "Line 19 - Cycle Manually (0) or Auto-Magic Mode (Every 1 - # of days)\r\n"
            "Line 20 - Week number starting at. 'NUMBER ONLY!!!'\r\n"
            "Line 21 - Type of Pool being run\r\n"
            "Line 22 - Date time to lock the door YYMMDDHH\r\n"
            "Line 23 - Current date time created by door\r\n"
            "Line 24 - Text - Day, time to lock the door\r\n"
            "\r\n");

  const std::vector<std::string> files = directory_entries();
  for (const char* gone : {"results.tmp", "view.vpm", "odds.vpm", "weekly.new", "winsort.vp1",
                           "winsort.vp2", "champ.vpm", "users.bak"}) {
    EXPECT_THAT(files, Not(Contains(gone)));
  }
}

// The listing shows every record as it stood before the week was scored,
// whether or not the roster lets it be made in the scoring walk: a name
// the roster holds twice, or one without a record, gives the same lines as
// the plain roster does for the others.
TEST_F(WeeklyRunTest, TheListingShowsEveryRecordAsBeforeTheScoring) {
  const std::string dots = repeat(" .", 11);
  const std::string ann =
      "$RED$" + sp(22) + "ANN$WHITE$   2$BLUE$    Y$GREEN$    H V T" + dots + "  44 20@X0C  ";
  const std::string bob =
      "$RED$" + sp(22) + "BOB$WHITE$   3$BLUE$    Y$GREEN$    V H H" + dots + "  46 10@X0C  ";
  const struct {
    const char* name;
    std::vector<std::string> roster;
    std::vector<std::string> listed;  // each line up to the week's points
  } cases[] = {
      {"each name once", {"ANN", "BOB"}, {ann, bob}},
      {"a name twice", {"BOB", "ANN", "BOB"}, {bob, ann, bob}},
      {"a name without a record",
       {"ANN", "ZED", "BOB"},
       {ann,
        "$RED$" + sp(22) + "ZED$WHITE$   0$BLUE$    N$GREEN$    H H H" + dots + "   0  0@X0C  ",
        bob}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    SetUpFiles();
    std::string roster;
    for (const std::string& name : row.roster) roster += name + "\r\n";
    write_file("users.vpm", roster);
    visit_.reset();
    run_week_from_the_menu();
    std::vector<std::string> lines;
    const std::string view = read_file("viewold.vpm");
    for (std::size_t at = 0; at < view.size();) {
      const std::size_t end = view.find("\r\n", at);
      lines.push_back(view.substr(at, end - at));
      at = end == std::string::npos ? view.size() : end + 2;
    }
    ASSERT_GE(lines.size(), 4 + row.listed.size());
    for (std::size_t i = 0; i < row.listed.size(); ++i) {
      EXPECT_EQ(lines[4 + i].substr(0, row.listed[i].size()), row.listed[i]) << "line " << 5 + i;
    }
  }
}

TEST_F(WeeklyRunTest, ScreensOfTheRun) {
  run_week_from_the_menu();
  const std::string sent = plain_text(caller.output());
  // One dot per player, one per candidate of each filter pass, one at the end;
  // one per team and one at the end of each team walk.
  EXPECT_THAT(sent, HasSubstr("And away we go...\r\nProcessing\r\nGenerating Users Pick Screen\r\n"
                              "Opening Player Files\r\nComputing ANN\r\nComputing BOB\r\n"
                              "Computing CAT\r\nComputing DAN\r\nComputing EVE\r\n"
                              "Writing Rankings\r\nWriting Cash Winners\r\n"
                              "Sorting Highest scores.........."
                              "..\r\nWe have a  WINNER!!!   DAN with 3 Wins.\r\n\r\n"
                              "Closing Player Files\r\nUpdating The Team Records.......\r\n"
                              "Loading Next Week's Games.....\r\nWriting View Results......\r\n"
                              "Door Lock Disabled\r\n\r\nMaintenance Complete\r\n"));
}

// What a run shows, as the screen would get it: show_line and new_line end
// the line with CR LF; the fixed waits and the presses of Enter apart.
class RecordingProgress final : public RunProgress {
 public:
  void show(std::string_view text) override { shown += text; }
  void show_line(std::string_view text) override {
    shown += text;
    shown += "\r\n";
  }
  void new_line() override { shown += "\r\n"; }
  void wait_ms(std::int32_t ms) override { waits.push_back(ms); }
  void wait_for_enter() override { ++enters; }

  std::string shown;
  std::vector<std::int32_t> waits;
  int enters = 0;
};

// The colour codes of the run's texts left out: what plain_text leaves of
// them once the door has drawn them.
std::string without_colour_codes(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.substr(at, 2) == "@X" && at + 4 <= text.size()) {
      at += 3;
      continue;
    }
    out += text[at];
  }
  return out;
}

// Every file of the current directory, by name.
std::map<std::string, std::string> files_here() {
  std::map<std::string, std::string> files;
  // pool.stm holds the files' inodes and times, which differ from run to
  // run; pool.idx, made from their bytes, is compared with the rest.
  for (const std::string& name : directory_entries()) {
    if (std::filesystem::is_regular_file(name) && name != files::kPlayerStampFile) {
      files[name] = read_file(name);
    }
  }
  return files;
}

// The files as they were; the lock file, which the door's files keep open
// from the first lock on, stays.
void put_back(const std::map<std::string, std::string>& files) {
  for (const std::string& name : directory_entries()) {
    if (!files.count(name) && name != "pool.lck" && std::filesystem::is_regular_file(name)) {
      std::filesystem::remove(name);
    }
  }
  for (const auto& [name, bytes] : files) write_file(name, bytes);
}

// The week run with nobody watching, as the benchmark runs it: on the pool's
// state alone, with no door services built, the progress gets the texts the
// sysop's screen shows, and every file is byte for byte what the same week
// run on the screen leaves:
// from the menu's R for a week by hand, as the Auto-Magic cycle and R call
// the run (with the same draws) for a drawn week and the season's last.
TEST_F(WeeklyRunTest, TheRunWithNobodyWatchingWritesWhatTheScreensRunWrites) {
  struct Case {
    const char* what;
    std::vector<std::string> roster;
    std::int16_t cycle_days;  // 0: by hand, results typed at R
    bool season_ending;
    bool from_the_menu;  // else the run the menu and the cycle call
    const char* shown;   // a text of this run's progress
  };
  const std::vector<std::string> five = {"ANN", "BOB", "CAT", "DAN", "EVE"};
  const std::vector<std::string> six = {"ANN", "BOB", "CAT", "DAN", "EVE", "ZED"};
  const Case cases[] = {
      {"the hand-worked week", five, 0, false, true, "@X0EComputing @X0ADAN\r\n"},
      {"a roster name without a record, named to the sysop", six, 0, false, true,
       "@X0Cusers.vpm names ZED, who has no record in pool.vpm: enrolled as a new player\r\n"},
      {"an Auto-Magic week", five, 7, false, false, "@X0DFinding last week's winning Teams\r\n"},
      {"the season's last week", five, 0, true, false, "@X0BLoading Next Week's Games.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string roster;
    for (const std::string& name : c.roster) roster += name + "\r\n";
    // The week as the run finds it, its results entered unless drawn.
    auto set_up_the_week = [&] {
      SetUpFiles();
      session.config.cycle_days = c.cycle_days;
      session.season_ending = c.season_ending;
      write_file("pool.cnf", format_configuration(session.config));
      write_file("users.vpm", roster);
      std::filesystem::remove("results.tmp");
      visit_.reset();
    };
    auto enter_the_results = [&](WeekRunValues& values) {
      if (c.cycle_days != 0) return;
      week_files::write_results_entry(door().files(), {"H", "V", "T"}, 46);
      values.last_game_total = 46;
      values.last_game_home_score = 23;
    };
    set_up_the_week();
    const std::map<std::string, std::string> before = files_here();

    WeekRunValues values;
    enter_the_results(values);
    SeededDraws silent_draws(20261224);
    RecordingProgress progress;
    const std::size_t sent_before = caller.output().size();
    StateWithoutDoor alone(file_system, clock, session, door().node());
    ASSERT_TRUE(run_weekly_processing(alone.state, progress, values, &silent_draws));
    door().flush();
    EXPECT_EQ(caller.output().size(), sent_before) << "nothing is sent to the caller";
    EXPECT_EQ(alone.state.caller.record.name, "ANN")
        << "the run ends with the caller's record current";
    EXPECT_EQ(progress.waits, (std::vector<std::int32_t>{1000, 1000}));
    EXPECT_EQ(progress.enters, 1);
    EXPECT_EQ(session.config.current_week, 3);
    EXPECT_EQ(session.config.games_this_week, c.season_ending ? 0 : 2);
    const std::map<std::string, std::string> silent = files_here();

    put_back(before);
    set_up_the_week();
    const std::size_t screen_from = caller.output().size();
    if (c.from_the_menu) {
      run_week_from_the_menu();
    } else {
      WeekRunValues on_screen;
      enter_the_results(on_screen);
      SeededDraws draws(20261224);
      caller.line("");
      ASSERT_TRUE(run_weekly_processing(visit(), on_screen, &draws));
      EXPECT_EQ(on_screen.last_game_total, values.last_game_total);
      EXPECT_EQ(on_screen.last_game_home_score, values.last_game_home_score);
    }
    const std::string screen = plain_text(caller.output().substr(screen_from));
    EXPECT_THAT(progress.shown, HasSubstr(c.shown));
    EXPECT_THAT(progress.shown, HasSubstr("Maintenance Complete"));
    EXPECT_THAT(screen, HasSubstr(without_colour_codes(progress.shown)));

    const std::map<std::string, std::string> on_the_screen = files_here();
    for (const auto& [name, bytes] : on_the_screen) {
      ASSERT_TRUE(silent.count(name)) << name << " only after the run on the screen";
      EXPECT_EQ(silent.at(name), bytes) << name;
    }
    for (const auto& [name, bytes] : silent) {
      EXPECT_TRUE(on_the_screen.count(name)) << name << " only after the silent run";
    }
  }
  session.season_ending = false;
}

TEST_F(WeeklyRunTest, TheLastWeekEndsTheSeason) {
  std::filesystem::remove("WEEK3");
  caller.line("R")
      .line("Y")  // end this season?
      .line("Y")  // are you sure?
      .line("h")
      .line("v")
      .line("T")
      .line("46")
      .line("23")
      .line("Y")
      .line("")
      .line("Q");
  maintenance_menu(visit());
  EXPECT_THAT(plain_text(caller.output()),
              HasSubstr("\"WEEK3\" Does not exist! Create Week 3's data with the Zimro Utility."));
  EXPECT_EQ(session.config.current_week, 3);
  EXPECT_EQ(session.config.games_this_week, 0);
  EXPECT_EQ(session.config.lock_time, "00000000");
  EXPECT_EQ(session.config.lock_text, "The Season is over, Thanks for playing!");
  EXPECT_EQ(session.config.lock_state.text(), "UNLOCKED");
  EXPECT_EQ(read_file("teams.vpm"),
            crlf_lines({"Bears", "(1-0-0)", "Lions", "(0-1-0)", "JETS", "(0-1-0)", "GIANTS",
                        "(1-0-0)", "Colts", "(0-0-1)", "Rams", "(0-0-1)"}));
  EXPECT_EQ(records_on_file()[3], scored_players()[3]);

  // A second R after the season is over is refused.
  caller.line("R").line("").line("Q");
  maintenance_menu(visit());
  EXPECT_THAT(plain_text(caller.output()), HasSubstr("The season is over. Go have a beer!"));
}

TEST_F(WeeklyRunTest, AutoMagicRunDrawsTheResultsAndScoresThem) {
  session.config.cycle_days = 7;
  write_file("pool.cnf", format_configuration(session.config));
  std::filesystem::remove("results.tmp");
  SeededDraws draws(20261223);
  WeekRunValues values;
  values.week_high = 9;  // the run starts it at 0 itself
  caller.line("");
  ASSERT_TRUE(run_weekly_processing(visit(), values, &draws));

  const std::string sent = plain_text(caller.output());
  EXPECT_THAT(sent, HasSubstr("Finding last week's winning Teams"));
  EXPECT_THAT(sent, Not(HasSubstr("Computing")));
  EXPECT_THAT(directory_entries(), Not(Contains("odds.vpm")));
  const auto results = week_files::parse_results(read_file("results.vpm"), 3);
  ASSERT_EQ(results.results.size(), 3u);
  for (const std::string& letter : results.results) {
    EXPECT_TRUE(letter == "H" || letter == "V" || letter == "T") << letter;
  }
  ASSERT_TRUE(results.total);
  EXPECT_EQ(*results.total, values.last_game_total);
  EXPECT_GE(values.last_game_total, 7);
  EXPECT_LE(values.last_game_total, 61);
  EXPECT_TRUE(values.last_game_home_score >= 10 ||
              values.last_game_home_score == values.last_game_total);
  EXPECT_LE(values.last_game_home_score, values.last_game_total);

  // CAT picked H V T with no wagers and guessed 47: scored on the drawn week.
  int cat_points = (results.results[0] == "H") + (results.results[1] == "V") +
                   (results.results[2] == "T") + (*results.total == 47 ? 2 : 0);
  EXPECT_EQ(records_on_file()[2].week_points, cat_points);
  EXPECT_EQ(records_on_file()[2].weeks_scored, 2);
  EXPECT_EQ(session.config.current_week, 3);
  EXPECT_THAT(read_file("viewold.vpm"),
              HasSubstr((values.last_game_home_score < 10 ? "/ " : "/") +
                        std::to_string(values.last_game_home_score) + "@X0C WINS"));
}

TEST_F(WeeklyRunTest, RefusalsOfR) {
  struct Row {
    const char* what;
    std::function<void(session::Session&)> setup;
    std::vector<std::string> keys;  // after R (and what followed it on its line)
    const char* message;
  } const rows[] = {
      {"Auto-Magic mode",
       [](auto& s) { s.config.cycle_days = 7; },
       {""},
       "You can not manually run maintenance."},
      {"season over",
       [](auto& s) { s.config.lock_time = "00000000"; },
       {""},
       "The season is over. Go have a beer!"},
      {"no weekly.vpm",
       [](auto&) { std::filesystem::remove("weekly.vpm"); },
       {""},
       "Error, the file Weekly.VPM does not exist!"},
      {"next week missing, not ended",
       [](auto&) { std::filesystem::remove("WEEK3"); },
       {"N"},
       "Do you want to end this season? (Y/N) > N"},
      {"next week missing, Enter",
       [](auto&) { std::filesystem::remove("WEEK3"); },
       {""},
       "Do you want to end this season? (Y/N) > "},
      {"R Y, not sure", [](auto&) {}, {"N"}, "ARE YOU SURE??? > N"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    pool::testing::TempDir fresh;
    WeeklyRunTest::SetUpFiles();
    session.config = testing::maintenance_test_configuration();
    row.setup(session);
    for (const std::string& key : row.keys) caller.line(key);
    // What the menu's next_word leaves of "R" or "R Y".
    const std::string_view end_season = std::string_view(row.what) == "R Y, not sure" ? "Y" : "";
    caller.take_new_output();
    EXPECT_EQ(results_command(visit(), end_season), MenuNext::leave);
    const std::string sent = plain_text(caller.take_new_output());
    EXPECT_THAT(sent, HasSubstr(row.message));
    EXPECT_THAT(sent, Not(HasSubstr(" at ")));  // no result was asked for
    EXPECT_EQ(read_file("pool.cnf"),
              format_configuration(testing::maintenance_test_configuration()));
    EXPECT_FALSE(session.season_ending);
  }
}

// From the menu's command line: "R Y" asks to end the season (and "ARE YOU
// SURE" once more) though next week's file is there; a plain "R" goes to
// the results (here not confirmed), whatever was answered before it.
TEST_F(WeeklyRunTest, WhatFollowsRAtTheMenuIsTheSeasonEndAnswer) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    bool asks_sure;
  } rows[] = {
      {"R Y", {"R Y", "N"}, true},
      {"R after a Y to another question",
       {"E", "ANN", "Y", "", "N", "R", "h", "v", "T", "46", "23", "N", "Q"},
       false},
      {"R alone", {"R", "h", "v", "T", "46", "23", "N", "Q"}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    pool::testing::TempDir fresh;
    WeeklyRunTest::SetUpFiles();
    session.config = testing::maintenance_test_configuration();
    write_file("teams.all", crlf_lines({"Bears", "Lions", "JETS", "GIANTS", "Colts", "Rams"}));
    for (const std::string& line : row.lines) caller.line(line);
    caller.take_new_output();
    EXPECT_EQ(pool::testing::exit_code_of([&] { maintenance_menu(visit()); }), -1)
        << plain_text(caller.output()) << console.str();
    EXPECT_EQ(caller.keys_left(), 0u);
    const std::string sent = plain_text(caller.take_new_output());
    EXPECT_EQ(sent.find("ARE YOU SURE???") != std::string::npos, row.asks_sure) << sent;
    EXPECT_EQ(sent.find("Bears at Lions") != std::string::npos, !row.asks_sure) << sent;
    EXPECT_FALSE(session.season_ending);
  }
}

TEST_F(WeeklyRunTest, LowDiskSpaceRefusesRBelow50000Bytes) {
  for (const std::int64_t free_bytes : {49999, 50000}) {
    file_system.set_free_space(free_bytes);
    caller.line("");
    caller.take_new_output();
    const MenuNext next = results_command(visit(), "");
    const std::string sent = plain_text(caller.take_new_output());
    if (free_bytes < 50000) {
      EXPECT_EQ(next, MenuNext::leave);
      EXPECT_THAT(sent, HasSubstr("Warning!!! Low Disk Space, Notify Sysop!"));
    } else {
      EXPECT_THAT(sent, Not(HasSubstr("Low Disk Space")));
      EXPECT_THAT(sent, HasSubstr("Bears at Lions"));  // on to result entry
    }
  }
}

TEST_F(WeeklyRunTest, RefusedAtTheLastQuestionTheWeekStaysUnprocessed) {
  caller.line("R").line("h").line("v").line("T").line("46").line("23").line("").line("Q");
  const std::string pool = read_file("pool.vpm");
  maintenance_menu(visit());
  EXPECT_EQ(read_file("results.tmp"), crlf_lines({"H", "V", "T", "46"}));
  EXPECT_EQ(read_file("pool.vpm"), pool);
  EXPECT_EQ(session.config.current_week, 2);
  EXPECT_THAT(directory_entries(), Not(Contains("results.vpm")));
}

// A sysop gone during R (in the middle of the games, at the figures or at
// the last question) leaves no results.tmp behind: its answers at hand are
// no week's results, and no run follows.
class HangUpDuringR : public WeeklyRunTest,
                      public ::testing::WithParamInterface<std::vector<const char*>> {};

TEST_P(HangUpDuringR, LeavesNoResultsBehind) {
  write_file("results.tmp", crlf_lines({"H", "H", "H", "30"}));  // of a refused entry
  const std::string pool = read_file("pool.vpm");
  caller.line("R");
  for (const char* answer : GetParam()) caller.line(answer);
  caller.hang_up();
  maintenance_menu(visit());
  EXPECT_TRUE(door().session_over());
  EXPECT_THAT(directory_entries(), Not(Contains("results.tmp")));
  EXPECT_THAT(directory_entries(), Not(Contains("results.vpm")));
  EXPECT_EQ(read_file("pool.vpm"), pool);
  EXPECT_EQ(session.config.current_week, 2);
}

INSTANTIATE_TEST_SUITE_P(AtEachQuestion, HangUpDuringR,
                         ::testing::Values(std::vector<const char*>{"h"},
                                           std::vector<const char*>{"h", "v", "V", "45"},
                                           std::vector<const char*>{"h", "v", "V", "45", "21"}));

// A next week file the run cannot load stops the run before anything is
// scored: fixed and run again, the week is not scored twice.
TEST_F(WeeklyRunTest, ABadNextWeekFileStopsTheRunBeforeItScores) {
  write_file("WEEK3", crlf_lines({"X", "27011013", "Sunday at 1:00 PM", "Bears", "GIANTS"}));
  const std::string pool = read_file("pool.vpm");
  const std::string config = read_file("pool.cnf");
  const std::string weekly = read_file("weekly.vpm");
  caller.line("R").line("h").line("v").line("T").line("46").line("23").line("y");
  EXPECT_EQ(pool::testing::exit_code_of([&] { maintenance_menu(visit()); }), 99);
  EXPECT_THAT(read_file("$door.err"), HasSubstr("WEEK3: line 1"));
  EXPECT_EQ(read_file("pool.vpm"), pool);
  EXPECT_EQ(read_file("pool.cnf"), config);
  EXPECT_EQ(read_file("weekly.vpm"), weekly);
  EXPECT_THAT(directory_entries(), Not(Contains("results.vpm")));
}

// A configuration that names one file for both bulletins is run as it
// always was: the raw cash bulletin is written over the raw scores, the
// scores ranked from it, and the cash ranking then finds no raw bulletin
// there and ends the run; every file stays as it was.
TEST_F(WeeklyRunTest, OneFileForBothBulletinsEndsTheRunAsBefore) {
  session.config.cash_bulletin = session.config.scores_bulletin;
  write_file("pool.cnf", format_configuration(session.config));
  const std::string pool = read_file("pool.vpm");
  const std::string config = read_file("pool.cnf");
  caller.line("R").line("h").line("v").line("T").line("46").line("23").line("y");
  EXPECT_EQ(pool::testing::exit_code_of([&] { maintenance_menu(visit()); }), 99);
  EXPECT_THAT(read_file("$door.err"),
              HasSubstr(session.config.scores_bulletin + ": line 7: the key is not a number"));
  EXPECT_EQ(read_file("pool.vpm"), pool);
  EXPECT_EQ(read_file("pool.cnf"), config);
  EXPECT_THAT(directory_entries(), Not(Contains("results.vpm")));
}

// A roster emptied while pool.vpm holds its players would leave everyone
// unscored: the run stops before it writes anything, naming users.vpm.
TEST_F(WeeklyRunTest, AnEmptyRosterBesidePlayersRecordsStopsTheRun) {
  write_file("users.vpm", "");
  const std::string pool = read_file("pool.vpm");
  const std::string config = read_file("pool.cnf");
  const std::string winners = read_file("weekly.vpm");
  caller.line("R").line("h").line("v").line("T").line("46").line("23").line("y");
  EXPECT_EQ(pool::testing::exit_code_of([&] { maintenance_menu(visit()); }), 99);
  EXPECT_THAT(read_file("$door.err"),
              HasSubstr("users.vpm: the file holds no name, but pool.vpm holds 5 player records"));
  EXPECT_EQ(read_file("pool.vpm"), pool);
  EXPECT_EQ(read_file("users.vpm"), "");
  EXPECT_EQ(read_file("pool.cnf"), config);
  EXPECT_EQ(read_file("weekly.vpm"), winners);
  EXPECT_THAT(directory_entries(), Not(Contains("results.vpm")));
}

// A ledger a spreadsheet saved again without the quotes around a name
// stops the run before it writes anything, naming ledger.csv and the line:
// a new ledger would lose the season's weeks and misstate every
// percentage.
TEST_F(WeeklyRunTest, ADamagedLedgerStopsTheRun) {
  const std::string ledger = std::string(kWeekOneLedger) + "1,SAM SYSOP,3,1,0,1,0,0,1000,6\r\n";
  write_file("ledger.csv", ledger);
  const std::string pool = read_file("pool.vpm");
  const std::string config = read_file("pool.cnf");
  caller.line("R").line("h").line("v").line("T").line("46").line("23").line("y");
  EXPECT_EQ(pool::testing::exit_code_of([&] { maintenance_menu(visit()); }), 99);
  EXPECT_THAT(read_file("$door.err"),
              HasSubstr("ledger.csv line 7: the name is not one field in double quotes"));
  EXPECT_EQ(read_file("ledger.csv"), ledger);
  EXPECT_EQ(read_file("pool.vpm"), pool);
  EXPECT_EQ(read_file("pool.cnf"), config);
  EXPECT_THAT(directory_entries(), Not(Contains("results.vpm")));
}

TEST_F(WeeklyRunTest, ARosterNameWithoutARecordIsEnrolledAndScoredSilently) {
  write_file("users.vpm", crlf_lines({"ANN", "BOB", "CAT", "DAN", "EVE", "ZED"}));
  run_week_from_the_menu();
  const std::vector<PlayerRecord> records = records_on_file();
  ASSERT_EQ(records.size(), 12u);
  const PlayerRecord& zed = records[11];
  EXPECT_EQ(zed.name, "ZED");
  // The new record's picks are all "H": game A is a home win.
  EXPECT_EQ(zed.week_points, 1);
  EXPECT_EQ(zed.season_points, 1);
  EXPECT_EQ(zed.games_played, 3);
  EXPECT_EQ(zed.cash, 1000);
  EXPECT_EQ(zed.weeks_scored, 1);
  // No letter and no pause for a key while the run holds the files.
  EXPECT_THAT(plain_text(caller.output()), Not(HasSubstr("Dear")));
  EXPECT_EQ(read_file("users.vpm"), crlf_lines({"ANN", "BOB", "CAT", "DAN", "EVE", "ZED"}));
}

// A next week file that is there but cannot be read is reported as that,
// before a result is typed, not as a missing week with the end-of-season
// question (a directory in its place: the damaged files process test).
TEST_F(WeeklyRunTest, AnUnreadableNextWeekFileIsNamedAsThat) {
  const std::string pool = read_file("pool.vpm");
  file_system.fail(pool::testing::FileCall::open, "WEEK3", EACCES);
  caller.line("h").line("v").line("T").line("46").line("23").line("y");
  EXPECT_EQ(pool::testing::exit_code_of([&] { results_command(visit(), ""); }), 99);
  EXPECT_THAT(read_file("$door.err"), HasSubstr("Unable to open file WEEK3"));
  EXPECT_THAT(console.str(), HasSubstr("DOS error [ACCESS DENIED] on file [WEEK3]"));
  EXPECT_THAT(plain_text(caller.output()), Not(HasSubstr("Does not exist")));
  EXPECT_THAT(plain_text(caller.output()), Not(HasSubstr("Bears at Lions")));
  EXPECT_EQ(read_file("pool.vpm"), pool);
}

TEST_F(WeeklyRunTest, TheRosterNameEnrolledByTheRunIsNamedInTheErrorLog) {
  write_file("users.vpm", crlf_lines({"ANN", "BOB", "CAT", "DAN", "EVE", "ZED"}));
  run_week_from_the_menu();
  EXPECT_THAT(read_file("$door.err"),
              HasSubstr("users.vpm names ZED, who has no record in pool.vpm: enrolled as a new "
                        "player"));
  EXPECT_THAT(console.str(), HasSubstr("users.vpm names ZED"));
}

// Records holding figures the door never writes (cash below 0, a pick that
// is no pick) are named in the error log and on the sysop's screen, and
// the week is run on them as they stand; a team's record is never named.
TEST_F(WeeklyRunTest, FiguresTheDoorNeverWritesAreNamedAndScoredAsTheyStand) {
  std::vector<PlayerRecord> players = week_two_players();
  players[1].cash = -50;      // BOB
  players[2].picks[1] = "X";  // CAT, game B
  std::string pool;
  for (const PlayerRecord& record : players) pool += players::encode_record(record);
  write_file("pool.vpm", pool);
  run_week_from_the_menu();
  const std::string report =
      "pool.vpm: 2 player records hold figures the door never writes, scored as they stand: "
      "BOB (cash -50), CAT (pick X on game B)";
  EXPECT_THAT(read_file("$door.err"), HasSubstr(report));
  EXPECT_THAT(plain_text(caller.output()), HasSubstr(report));
  EXPECT_EQ(session.config.current_week, 3);
  const std::vector<PlayerRecord> records = records_on_file();
  EXPECT_EQ(records[1].cash, -50);       // BOB lost both wagers
  EXPECT_EQ(records[2].week_points, 2);  // CAT: the X on game B is no correct pick
  EXPECT_EQ(records[2].last_picks[1], "X");
}

TEST_F(WeeklyRunTest, TooLittleRoomForWhatTheRunWritesRefusesR) {
  // Five players and eleven records: the run needs the floor, 50000 bytes.
  // With 300 players it needs their records and bulletin lines on top.
  EXPECT_EQ(run_space_needed(11 * 308, 5), 50000);
  EXPECT_EQ(run_space_needed(301 * 308, 301), 301 * 308 + 301 * kRunBytesPerPlayer);
  std::string roster;
  std::string pool = read_file("pool.vpm");
  for (int i = 0; i < 300; ++i) {
    PlayerRecord record = players::blank_record();
    record.name = "PLAYER " + std::to_string(i);
    pool += players::encode_record(record);
    roster += record.name + "\r\n";
  }
  write_file("pool.vpm", pool);
  write_file("users.vpm", read_file("users.vpm") + roster);
  file_system.set_free_space(65536);
  caller.line("");
  EXPECT_EQ(results_command(visit(), ""), MenuNext::leave);
  const std::string sent = plain_text(caller.output());
  EXPECT_THAT(sent, HasSubstr("Warning!!! Low Disk Space, Notify Sysop!"));
  const std::string needed =
      std::to_string(run_space_needed(static_cast<std::int64_t>(pool.size()), 305));
  EXPECT_THAT(sent,
              HasSubstr("The weekly run needs about " + needed + " bytes free, 65536 are free."));
  EXPECT_THAT(read_file("$door.err"), HasSubstr("R refused: the weekly run needs about " + needed));
  EXPECT_THAT(sent, Not(HasSubstr("Bears at Lions")));  // no result entry
  // And a run started some other way (the automatic cycle) stops before it
  // writes anything.
  const std::string before = read_file("pool.vpm");
  WeekRunValues values;
  EXPECT_EQ(pool::testing::exit_code_of([&] { run_weekly_processing(visit(), values); }), 99);
  EXPECT_THAT(read_file("$door.err"),
              HasSubstr("Not enough free disk space: the weekly run needs"));
  EXPECT_EQ(read_file("pool.vpm"), before);
}

// Another node's visit on the same directory: its own door and session.
struct OtherNode {
  explicit OtherNode(pool::testing::FakeClock& clock) {
    services::DoorSettings settings = pool::testing::test_settings("CAT");
    settings.config_file_name = "pool.cnf";
    door.emplace(line, clock, settings);
    session.config = testing::maintenance_test_configuration();
    session.own_name = "CAT";
    visit.emplace(visit_state::Visit{*door, session});
    visit->caller = visit_state::find_or_enrol_player(*visit, "CAT", nullptr);
  }
  pool::testing::ScriptedConnection line;
  std::optional<services::DoorServices> door;
  session::Session session;
  std::optional<visit_state::Visit> visit;
};

TEST_F(WeeklyRunTest, ARecordReadBeforeTheRunDoesNotUndoTheScoring) {
  OtherNode cat(clock);
  ASSERT_EQ(cat.visit->caller.record.season_points, 1);
  run_week_from_the_menu();
  // CAT's node leaves with the record it read before the run.
  visit_state::save_player(*cat.visit, cat.visit->caller);
  EXPECT_EQ(records_on_file()[2], scored_players()[2]);
  EXPECT_EQ(cat.visit->caller.record, scored_players()[2]);
  // Saved again now, it is written as it stands.
  cat.visit->caller.record.picks[0] = "V";
  visit_state::save_player(*cat.visit, cat.visit->caller);
  EXPECT_EQ(records_on_file()[2].picks[0], "V");
}

TEST_F(WeeklyRunTest, AVisitCatchesUpWithTheTurnedWeek) {
  OtherNode cat(clock);
  run_week_from_the_menu();
  EXPECT_TRUE(catch_up_with_other_run(*cat.visit));
  EXPECT_EQ(cat.session.config.current_week, 3);
  EXPECT_EQ(cat.session.config.lock_state.text(), "UNLOCKED");
  EXPECT_EQ(cat.session.config.visit_stamp, "27010309");
  EXPECT_EQ(cat.visit->caller.record, scored_players()[2]);
  EXPECT_FALSE(catch_up_with_other_run(*cat.visit));
}

// In the same week a visit takes the lock state another node wrote: the
// sysop's L before the deadline, an unlock. A lock once the hour has
// reached the deadline may be the deadline's: a visit that came in before
// it keeps its time to finish picking.
TEST_F(WeeklyRunTest, AVisitInTheSameWeekFollowsTheLockOnFile) {
  struct Case {
    const char* lock_time;  // the clock stands at 26122212
    const char* visit_stamp;
    const char* in_visit;
    const char* on_file;
    const char* after;
  } const cases[] = {
      {"26122313", "26122210", "UNLOCKED", "LOCKED", "LOCKED"},    // the sysop's L
      {"26122211", "26122210", "UNLOCKED", "LOCKED", "UNLOCKED"},  // came in before the deadline
      {"26122211", "26122212", "LOCKED", "UNLOCKED", "UNLOCKED"},  // the sysop unlocked
      {"26122313", "26122210", "LOCKED", "LOCKED", "LOCKED"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.lock_time) + " " + row.visit_stamp + " " + row.on_file);
    OtherNode cat(clock);
    cat.session.config.lock_time = row.lock_time;
    cat.session.config.visit_stamp = row.visit_stamp;
    cat.session.config.lock_state = row.in_visit;
    session::Configuration written = cat.session.config;
    written.lock_state = row.on_file;
    write_file("pool.cnf", format_configuration(written));
    EXPECT_FALSE(catch_up_with_other_run(*cat.visit));
    EXPECT_EQ(cat.session.config.lock_state.text(), row.after);
    EXPECT_EQ(cat.session.config.visit_stamp, row.visit_stamp);
  }
}

TEST_F(WeeklyRunTest, ASecondRunOfTheSameWeekIsRefused) {
  OtherNode cat(clock);
  cat.session.sysop_rights = true;
  run_week_from_the_menu();
  const std::string pool = read_file("pool.vpm");
  const std::string config = read_file("pool.cnf");
  // The other sysop typed the week's results before the first run ended.
  write_file("results.tmp", crlf_lines({"V", "V", "V", "10"}));
  WeekRunValues values;
  EXPECT_FALSE(run_weekly_processing(*cat.visit, values));
  EXPECT_THAT(plain_text(cat.line.output()),
              HasSubstr("This week was processed on another node meanwhile."));
  EXPECT_EQ(read_file("pool.vpm"), pool);
  EXPECT_EQ(read_file("pool.cnf"), config);
  EXPECT_EQ(read_file("results.vpm"), "H\r\nV\r\nT\r\n46\r\n");
}

// The refusal with nobody watching: told through the progress, nothing sent
// to the caller, nothing written.
TEST_F(WeeklyRunTest, ARefusedRunWithNobodyWatchingSaysSoThroughItsProgress) {
  OtherNode cat(clock);
  run_week_from_the_menu();
  const std::string pool = read_file("pool.vpm");
  const std::string config = read_file("pool.cnf");
  write_file("results.tmp", crlf_lines({"V", "V", "V", "10"}));
  WeekRunValues values;
  RecordingProgress progress;
  const std::size_t sent_before = cat.line.output().size();
  EXPECT_FALSE(run_weekly_processing(*cat.visit, progress, values));
  cat.door->flush();
  EXPECT_EQ(progress.shown, std::string(kProcessedElsewhere) + "\r\n");
  EXPECT_EQ(progress.enters, 1);
  EXPECT_TRUE(progress.waits.empty());
  EXPECT_EQ(cat.line.output().size(), sent_before);
  EXPECT_EQ(read_file("pool.vpm"), pool);
  EXPECT_EQ(read_file("pool.cnf"), config);
  EXPECT_EQ(read_file("results.vpm"), "H\r\nV\r\nT\r\n46\r\n");
}

}  // namespace
}  // namespace pool::maintenance
