// The warnings of likely slips in a season: each on a small season holding
// the slip, and none on the sample season or numbered teams.

#include "setup/season_warnings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "setup/schedule_csv.h"

namespace pool::setup {
namespace {

using ::testing::HasSubstr;

// Four teams, each playing every week (up to 5); week w locks on
// Sunday Sep 13 + 7 (w - 1) at 13:00.
Season four_teams(int weeks) {
  // Game 0 of each week is Highlanders at Bayou Gators and game 1 Steel Pilots at Iron Bison; the
  // tests below pick their slips by these indices.
  std::string csv = "week,visitor,home,lock_date,lock_time\n";
  const char* const dates[] = {"2026-09-13", "2026-09-20", "2026-09-27", "2026-10-04",
                               "2026-10-11"};
  for (int week = 1; week <= weeks; ++week) {
    const std::string date = dates[week - 1];
    csv += std::to_string(week) + ",Highlanders,Bayou Gators," + date + ",13:00\n";
    csv += std::to_string(week) + ",Steel Pilots,Iron Bison," + date + ",13:00\n";
  }
  Season season;
  ScheduleError error;
  // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that returns
  // void.
  EXPECT_TRUE(parse_schedule(csv, &season, &error)) << error.line << ": " << error.message;
  return season;
}

// One change to the four-team season: a row sets either name or hour. said holds one fragment for
// each warning expected, in sorted order, so its size is also the expected count. For a lock, game
// is -1 and side 0, as the warning reports them; game serves as an index only when name is set.
struct Slip {
  const char* what;
  int week;
  int game;
  int side;
  std::string name;  // the team written there instead
  std::string hour;  // "HH" of the week's lock instead; "" as it was
  std::vector<std::string> said;
};

// Each slip goes into a fresh season, so slips do not add up. A changed name brings two warnings
// at the same spot, first the single game and then the similar name. The team it replaces drops to
// 4 games, but the median of 1, 4, 5, 5, 5 is still 5.
TEST(SeasonWarnings, EachSlipIsToldWhereItStands) {
  // "Iron Bisons!" is two edits from "Iron Bison", the s and the exclamation mark; with
  // punctuation dropped the s still differs, so it is not told as a punctuation slip.
  const Slip slips[] = {
      {"a name misspelt once",
       3,
       0,
       0,
       "Higlanders",
       "",
       {"\"Higlanders\" plays only once in the season, where most teams play 5 games",
        "\"Higlanders\" (1 game) and \"Highlanders\" (4 games, first in week 1) are one letter "
        "apart"}},
      {"two letters apart", 2, 1, 1, "Iron Bisons!", "", {"plays only once", "two letters apart"}},
      {"only punctuation apart",
       4,
       1,
       0,
       "Steel-Pilots",
       "",
       {"plays only once", "apart only in punctuation"}},
      {"a 1 AM lock",
       4,
       -1,
       0,
       "",
       "01",
       {"week 4 locks Sunday, Oct 4 at 1:00 AM, between midnight and 6 AM: on the 24-hour clock "
        "1:00 is 1 AM and 13:00 is 1 PM"}},
      {"a midnight lock", 2, -1, 0, "", "00", {"week 2 locks Sunday, Sep 20 at 12:00 AM"}},
  };
  for (const Slip& slip : slips) {
    Season season = four_teams(5);
    week_files::WeekFile& week = season.weeks[static_cast<std::size_t>(slip.week - 1)];
    if (!slip.name.empty()) {
      week_files::Matchup& game = week.games_teams[static_cast<std::size_t>(slip.game)];
      (slip.side == 0 ? game.visitor : game.home) = slip.name;
    }
    // The first six characters are the date and the last two the hour: "26091313" is 13:00 on
    // 2026-09-13.
    if (!slip.hour.empty()) week.lock_time = week.lock_time.substr(0, 6) + slip.hour;
    const std::vector<SeasonWarning> warnings = season_warnings(season.weeks);
    // Must stop the test on a mismatch, since the loop indexes said by the warning's position.
    ASSERT_EQ(warnings.size(), slip.said.size()) << slip.what;
    for (std::size_t i = 0; i < warnings.size(); ++i) {
      EXPECT_EQ(warnings[i].week, slip.week) << slip.what;
      EXPECT_EQ(warnings[i].game, slip.game) << slip.what;
      EXPECT_EQ(warnings[i].side, slip.side) << slip.what;
      EXPECT_THAT(warnings[i].message, HasSubstr(slip.said[i])) << slip.what;
    }
  }
}

// With first_week 5, weeks[1] is reported as week 6 and weeks[2] as week 7. Highlanders keep 2 of
// their 3 games, the first of them in week 5.
TEST(SeasonWarnings, WeeksAreNumberedFromTheFirstGiven) {
  Season season = four_teams(3);
  season.weeks[1].lock_time = season.weeks[1].lock_time.substr(0, 6) + "03";
  season.weeks[2].games_teams[0].visitor = "Higlanders";
  const std::vector<SeasonWarning> warnings = season_warnings(season.weeks, 5);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0].week, 6);
  EXPECT_THAT(warnings[0].message, HasSubstr("week 6 locks Sunday, Sep 20 at 3:00 AM"));
  EXPECT_EQ(warnings[1].week, 7);
  EXPECT_THAT(warnings[1].message, HasSubstr("\"Higlanders\" plays only once"));
  EXPECT_THAT(warnings[2].message, HasSubstr("(2 games, first in week 5)"));
}

TEST(SeasonWarnings, NoneForTheSampleSeasonOrNumberedTeamsOrAFirstWeek) {
  // Opened in binary so that the file's line ends reach the parser unchanged.
  std::ifstream in(std::string(POOL_SOURCE_DIR) + "/sample/schedule.csv", std::ios::binary);
  const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Season sample;
  ScheduleError error;
  ASSERT_TRUE(parse_schedule(csv, &sample, &error)) << error.message;
  EXPECT_TRUE(season_warnings(sample.weeks).empty());

  // Team 1 to Team 12 are numbered, not misspelt; a one-week season has
  // every team play once.
  week_files::WeekFile week;
  week.lock_time = "26091313";
  // Six games, Team 1 against Team 2 up to Team 11 against Team 12. "TEAM 1" and "TEAM 2" are six
  // characters long and one letter apart, so only the rule for digits keeps them quiet; the median
  // of 1 silences the check for single games.
  for (int game = 1; game <= 12; game += 2) {
    week.games_teams.push_back(
        {"Team " + std::to_string(game), "Team " + std::to_string(game + 1)});
  }
  EXPECT_TRUE(season_warnings({week}).empty());
}

// The limit is 2 throughout, so 3 stands for anything beyond it: "GRANITE MOOSE" is really six
// edits from "GRANITE".
TEST(LettersApart, CountsEditsUpToTheLimit) {
  const struct {
    const char* a;
    const char* b;
    int apart;
  } cases[] = {
      {"HIGHLANDERS", "HIGLANDERS", 1},
      {"IRON BISON", "IRON BISONS", 1},
      {"IRON BISON", "IRUN BISUN", 2},
      {"GRANITE MOOSE", "GRANITE", 3},
      {"", "ABC", 3},
      {"SAME", "SAME", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(letters_apart(c.a, c.b, 2), c.apart) << c.a << " / " << c.b;
    // The row is laid along the second name, so the swapped call takes another path to what must
    // be the same distance.
    EXPECT_EQ(letters_apart(c.b, c.a, 2), c.apart) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace pool::setup
