// Locks in words, and a season laid out from next week on by a fixed day.

#include "setup/season_dates.h"

#include <gtest/gtest.h>

#include <string>

namespace pool::setup {
namespace {

using namespace std::chrono;

// The refused stamps each fail another way: a day not in the calendar, hour 24, seven digits,
// month 00, and eight characters that are not all digits. Feb 29, 2000 is good because a century
// year divisible by 400 is a leap year.
TEST(LockInWords, WritesTheStampAsADayAndAnHour) {
  const struct {
    const char* stamp;
    bool with_year;
    const char* words;
  } cases[] = {
      {"27013101", false, "Sunday, Jan 31 at 1:00 AM"},
      {"27013113", false, "Sunday, Jan 31 at 1:00 PM"},
      {"26091300", true, "Sunday, Sep 13, 2026 at 12:00 AM"},
      {"26091312", true, "Sunday, Sep 13, 2026 at 12:00 PM"},
      {"00022923", true, "Tuesday, Feb 29, 2000 at 11:00 PM"},
      {"27022913", false, ""},  // no Feb 29 in 2027
      {"26091324", false, ""},
      {"2609131", false, ""},
      {"00000000", false, ""},
      {"26-09-13", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lock_in_words(c.stamp, c.with_year), c.words) << c.stamp;
  }
  EXPECT_EQ(lock_hour("27013101"), 1);
  EXPECT_EQ(lock_hour("27013123"), 23);
  EXPECT_EQ(lock_hour("27013124"), -1);
}

// Builds one week of one game for each stamp. The lock text is a marker that no date could
// produce, so a test can tell whether it was made anew or left alone.
Season season_locking(std::initializer_list<const char*> stamps) {
  Season season;
  for (const char* stamp : stamps) {
    week_files::WeekFile week;
    week.games = 1;
    week.lock_time = stamp;
    week.lock_text = "as the sysop wrote it";
    week.games_teams = {{"Iron Bison", "Bayou Gators"}};
    season.weeks.push_back(week);
  }
  return season;
}

// The third day itself counts: from Dec 24 it is Sunday, Dec 27, which is taken, while from Dec 25
// it is Dec 28 and the lock goes on to Jan 3. Today being a Sunday does not help: from Jan 3 the
// earliest day is Jan 6, so week 1 locks on Jan 10.
TEST(MoveSeasonToNextWeek, WeekOneLocksOnItsDayAtLeastThreeDaysFromToday) {
  const struct {
    year_month_day today;
    const char* week1;
    const char* week2;
    const char* text1;
  } cases[] = {
      // Sunday locks of a season long past: the first Sunday three days on.
      {2026y / December / 22, "26122713", "27010313", "Sunday, Dec 27 at 1:00 PM"},
      {2026y / December / 24, "26122713", "27010313", "Sunday, Dec 27 at 1:00 PM"},
      {2026y / December / 25, "27010313", "27011013", "Sunday, Jan 3 at 1:00 PM"},
      {2027y / January / 3, "27011013", "27011713", "Sunday, Jan 10 at 1:00 PM"},
      // A season laid out far ahead is brought back to next week.
      {2026y / March / 2, "26030813", "26031513", "Sunday, Mar 8 at 1:00 PM"},
  };
  for (const auto& c : cases) {
    Season season = season_locking({"26091313", "26092013"});
    ASSERT_TRUE(move_season_to_next_week(&season, c.today)) << c.week1;
    EXPECT_EQ(season.weeks[0].lock_time, c.week1);
    EXPECT_EQ(season.weeks[1].lock_time, c.week2);
    EXPECT_EQ(season.weeks[0].lock_text, c.text1);
    EXPECT_EQ(season.weeks[0].games_teams,
              (std::vector<week_files::Matchup>{{"Iron Bison", "Bayou Gators"}}));
  }
}

TEST(MoveSeasonToNextWeek, KeepsEachLocksDayOfTheWeekHourAndGap) {
  // Monday night, then Thursday night, then a Sunday morning 10 days on.
  Season season = season_locking({"26091420", "26091720", "26092709"});
  // The earliest day is Wednesday, Jan 6, and week 1 decides alone: its Monday moves 17 weeks to
  // Jan 11, and the other weeks move by the same 119 days. Thursday, Jan 7 would be late enough
  // for week 2 but is not used.
  ASSERT_TRUE(move_season_to_next_week(&season, 2027y / January / 3));
  EXPECT_EQ(season.weeks[0].lock_time, "27011120");  // Monday, Jan 11
  EXPECT_EQ(season.weeks[1].lock_time, "27011420");
  EXPECT_EQ(season.weeks[2].lock_time, "27012409");
  EXPECT_EQ(season.weeks[2].lock_text, "Sunday, Jan 24 at 9:00 AM");
}

TEST(MoveSeasonToNextWeek, ASeasonAlreadyThereKeepsItsOwnTexts) {
  Season season = season_locking({"27011013", "27011713"});
  // The earliest day is Jan 6 and week 1 locks four days after it, less than a whole week, so the
  // move is zero weeks and nothing is rewritten.
  ASSERT_TRUE(move_season_to_next_week(&season, 2027y / January / 3));
  EXPECT_EQ(season.weeks[0].lock_time, "27011013");
  EXPECT_EQ(season.weeks[0].lock_text, "as the sysop wrote it");
}

TEST(MoveSeasonToNextWeek, RefusesWhatItCannotLayOut) {
  Season empty;
  EXPECT_FALSE(move_season_to_next_week(&empty, 2027y / January / 3));
  // The second stamp has seven digits. Week 1 is good by itself, and its unchanged stamp shows
  // that nothing is written before all weeks have been read.
  Season broken = season_locking({"26091313", "2609201"});
  EXPECT_FALSE(move_season_to_next_week(&broken, 2027y / January / 3));
  EXPECT_EQ(broken.weeks[0].lock_time, "26091313");
  // Moved on, the last week would fall after 2099.
  Season long_one = season_locking({"26091313", "99120113"});
  // Week 1 needs 17 weeks, which would take Dec 1, 2099 to Mar 30, 2100. The new lock of week 1
  // was already made by then, but it must not reach the season.
  EXPECT_FALSE(move_season_to_next_week(&long_one, 2027y / January / 3));
  EXPECT_EQ(long_one.weeks[0].lock_time, "26091313");
}

}  // namespace
}  // namespace pool::setup
