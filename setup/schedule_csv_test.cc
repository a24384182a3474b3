// The schedule reader: what it makes of a good schedule, and every refusal
// naming the line at fault.

#include "setup/schedule_csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pool::setup {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kHeader = "week,visitor,home,lock_date,lock_time\n";

TEST(ScheduleCsv, MakesWeekFilesAndTeamsFromGameLines) {
  const std::string csv = std::string(kHeader) +
                          "1,Bayou Gators,Iron Bison,2026-09-13,13:00\r\n"
                          "1,\"Border, Foxes\",Steel Pilots,2026-09-13,13:00\r\n"
                          "\n"
                          "2,Iron Bison,Bayou Gators,2026-09-20,00:00\n"
                          "3,Steel Pilots,\"Border, Foxes\",2026-09-28,12:00\n";
  Season season;
  ScheduleError error;
  ASSERT_TRUE(parse_schedule(csv, &season, &error)) << error.line << ": " << error.message;
  ASSERT_EQ(season.weeks.size(), 3u);
  EXPECT_EQ(season.weeks[0].games, 2);
  EXPECT_EQ(season.weeks[0].lock_time, "26091313");
  EXPECT_EQ(season.weeks[0].lock_text, "Sunday, Sep 13 at 1:00 PM");
  EXPECT_THAT(season.weeks[0].games_teams,
              ElementsAre(week_files::Matchup{"Bayou Gators", "Iron Bison"},
                          week_files::Matchup{"Border, Foxes", "Steel Pilots"}));
  EXPECT_EQ(season.weeks[1].lock_time, "26092000");
  EXPECT_EQ(season.weeks[1].lock_text, "Sunday, Sep 20 at 12:00 AM");
  EXPECT_EQ(season.weeks[2].lock_text, "Monday, Sep 28 at 12:00 PM");
  EXPECT_THAT(season.teams,
              ElementsAre("Bayou Gators", "Iron Bison", "Border, Foxes", "Steel Pilots"));
}

TEST(ScheduleCsv, ColumnsGoByTheHeaderAndLockTextMayBeGiven) {
  // A spreadsheet's byte order mark before the header is passed over.
  const std::string csv =
      "\xEF\xBB\xBFLock Date,Lock Time,Week,Home,Visitor,Lock Text\n"
      "2026-12-31,20:00,1,Harbor Gulls,Mesa Coyotes,\"New Year's Eve, 8 PM\"\n";
  Season season;
  ScheduleError error;
  ASSERT_TRUE(parse_schedule(csv, &season, &error)) << error.message;
  ASSERT_EQ(season.weeks.size(), 1u);
  EXPECT_EQ(season.weeks[0].games_teams[0], (week_files::Matchup{"Mesa Coyotes", "Harbor Gulls"}));
  EXPECT_EQ(season.weeks[0].lock_time, "26123120");
  EXPECT_EQ(season.weeks[0].lock_text, "New Year's Eve, 8 PM");
}

TEST(ScheduleCsv, UtfEightNamesBecomeCodePage437) {
  const std::string csv =
      std::string(kHeader) + "1,K\xC3\xB6ln Ravens,Z\xC3\xBCrich Owls,2026-09-13,13:00\n";
  Season season;
  ScheduleError error;
  ASSERT_TRUE(parse_schedule(csv, &season, &error)) << error.message;
  EXPECT_EQ(season.weeks[0].games_teams[0].visitor, "K\x94ln Ravens");
  EXPECT_EQ(season.weeks[0].games_teams[0].home, "Z\x81rich Owls");
}

TEST(ScheduleCsv, FourteenGamesFitAWeekAndFifteenDoNot) {
  auto week_of = [](int games) {
    std::string csv = kHeader;
    for (int game = 0; game < games; ++game) {
      csv += "1,Team V" + std::to_string(game) + ",Team H" + std::to_string(game) +
             ",2026-09-13,13:00\n";
    }
    return csv;
  };
  Season season;
  ScheduleError error;
  EXPECT_TRUE(parse_schedule(week_of(14), &season, &error)) << error.message;
  EXPECT_EQ(season.weeks[0].games, 14);
  ASSERT_FALSE(parse_schedule(week_of(15), &season, &error));
  EXPECT_EQ(error.line, 16);
  EXPECT_THAT(error.message, HasSubstr("more than 14 games"));
}

// A schedule typed with a slip on many lines: every line at fault is told,
// in the order of the file, and the season is left empty.
TEST(ScheduleCsv, TellsEveryLineAtFault) {
  const std::string csv = std::string(kHeader) +
                          "1,Bayou Gators,Iron Bison,2026-09-13,13:00\n"        // 2
                          "1,Border Foxes,Steel Pilots,2026-09-31,13:00\n"      // 3
                          "1,Delta Herons,Bayou Gators,2026-09-13,13:00\n"      // 4
                          "2,Iron Bison,Orchard Bumblebees,2026-09-20,13:00\n"  // 5
                          "2,Steel Pilots,Border Foxes,2026-09-20,13:30\n"      // 6
                          "2,Delta Herons,IRON BISON,2026-09-20,13:00\n"        // 7
                          "6,Iron Bison,Bayou Gators,2026-09-10,13:00\n"        // 8
                          "x,Iron Bison,Bayou Gators,2026-10-25,13:00\n"        // 9
                          "7,,Bayou Gators,10/25/2026,13:00\n";                 // 10
  Season season;
  std::vector<ScheduleError> errors;
  ASSERT_FALSE(parse_schedule(csv, &season, &errors));
  const std::vector<std::pair<int, std::string>> expected = {
      {3, "\"2026-09-31\" is not a date of the calendar"},
      {4, "\"Bayou Gators\" plays twice in week 1 (also on line 2)"},
      {5, "the home team \"Orchard Bumblebees\" has 18 characters"},
      {6, "\"13:30\" is not on the hour"},
      {7, "\"IRON BISON\" is spelled \"Iron Bison\" on line 2"},
      {8, "weeks 3 to 5 have no games: every week from 1 to 7 needs its games"},
      {8,
       "week 6 locks Thursday, Sep 10, 2026 at 1:00 PM, not after week 2 (Sunday, Sep 20, "
       "2026 at 1:00 PM, line 7)"},
      {9, "the week \"x\" is not a week number"},
      {10, "the visitor is missing"},
      {10, "the lock date \"10/25/2026\" is not a date"},
  };
  ASSERT_EQ(errors.size(), expected.size()) << [&] {
    std::string all;
    for (const ScheduleError& error : errors) {
      all += std::to_string(error.line) + ": " + error.message + "\n";
    }
    return all;
  }();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(errors[i].line, expected[i].first) << i;
    EXPECT_THAT(errors[i].message, HasSubstr(expected[i].second)) << i;
  }
  EXPECT_TRUE(season.weeks.empty());
}

struct Refusal {
  const char* what;
  std::string csv;
  int line;
  const char* message;
};

class ScheduleRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(ScheduleRefusals, NameTheLine) {
  const Refusal& refusal = GetParam();
  Season season;
  ScheduleError error;
  ASSERT_FALSE(parse_schedule(refusal.csv, &season, &error)) << refusal.what;
  EXPECT_EQ(error.line, refusal.line) << refusal.what << ": " << error.message;
  EXPECT_THAT(error.message, HasSubstr(refusal.message)) << refusal.what;
  EXPECT_TRUE(season.weeks.empty()) << refusal.what;
}

const std::string kWeek1 = "1,Bayou Gators,Iron Bison,2026-09-13,13:00\n";

INSTANTIATE_TEST_SUITE_P(
    Schedule, ScheduleRefusals,
    ::testing::Values(
        Refusal{"team name of 14 characters",
                kHeader + kWeek1 + "1,Fourteen Chars,Steel Pilots,2026-09-13,13:00\n", 3,
                "14 characters; at most 13"},
        Refusal{"home team too long",
                kHeader + std::string("1,Steel Pilots,Mighty Mountaineers,2026-09-13,13:00\n"), 2,
                "home team"},
        Refusal{"team twice in a week",
                kHeader + kWeek1 + "1,Steel Pilots,IRON BISON,2026-09-13,13:00\n", 3,
                "plays twice in week 1 (also on line 2)"},
        Refusal{"team plays itself",
                kHeader + std::string("1,Iron Bison,Iron Bison,2026-09-13,13:00\n"), 2,
                "plays itself"},
        Refusal{"February 30", kHeader + kWeek1 + "2,Iron Bison,Bayou Gators,2027-02-30,13:00\n", 3,
                "not a date of the calendar"},
        Refusal{"date in another layout",
                kHeader + kWeek1 + "2,Iron Bison,Bayou Gators,09/20/2026,13:00\n", 3,
                "not a date: YYYY-MM-DD"},
        Refusal{"year the door cannot hold",
                kHeader + std::string("1,Iron Bison,Bayou Gators,2100-09-20,13:00\n"), 2,
                "outside 2000 to 2099"},
        Refusal{"hour 24", kHeader + std::string("1,Iron Bison,Bayou Gators,2026-09-20,24:00\n"), 2,
                "not a time"},
        Refusal{"minutes past the hour",
                kHeader + std::string("1,Iron Bison,Bayou Gators,2026-09-20,13:30\n"), 2,
                "not on the hour"},
        Refusal{"week locking before the week before",
                kHeader + kWeek1 + "2,Iron Bison,Bayou Gators,2026-09-13,12:00\n", 3,
                "not after week 1"},
        Refusal{"same lock as the week before",
                kHeader + kWeek1 + "2,Iron Bison,Bayou Gators,2026-09-13,13:00\n", 3,
                "not after week 1"},
        Refusal{"two locks in one week",
                kHeader + kWeek1 + "1,Steel Pilots,Delta Herons,2026-09-14,13:00\n", 3,
                "locks differently here than on line 2"},
        Refusal{"week missing in the middle",
                kHeader + kWeek1 + "\n3,Iron Bison,Bayou Gators,2026-09-27,13:00\n", 4,
                "week 2 has no games"},
        Refusal{"week that is no number",
                kHeader + std::string("one,Iron Bison,Bayou Gators,2026-09-20,13:00\n"), 2,
                "not a week number"},
        Refusal{"quote left open",
                kHeader + std::string("1,\"Iron Bison,Bayou Gators,2026-09-20,13:00\n"), 2,
                "quoted field is not closed"},
        Refusal{"team spelled two ways",
                kHeader + kWeek1 + "2,IRON BISON,Steel Pilots,2026-09-20,13:00\n", 3,
                "spelled \"Iron Bison\" on line 2"},
        Refusal{"character code page 437 lacks",
                kHeader + std::string("1,Iron \xE2\x82\xAC,Bayou Gators,2026-09-20,13:00\n"), 2,
                "code page 437 lacks"},
        Refusal{"header without a lock time",
                std::string("week,visitor,home,lock_date\n1,Iron Bison,Bayou Gators,2026-09-20\n"),
                1, "no column LOCK_TIME"},
        Refusal{"carriage return inside a quoted team",
                kHeader + std::string("1,\"Iron\rBison\",Bayou Gators,2026-09-20,13:00\n"), 2,
                "the visitor holds a carriage return or Ctrl-Z"},
        Refusal{"Ctrl-Z in a home team",
                kHeader + std::string("1,Iron Bison,Bayou\x1aGators,2026-09-20,13:00\n"), 2,
                "the home team holds a carriage return or Ctrl-Z"},
        Refusal{"carriage return inside the lock text",
                std::string("week,visitor,home,lock_date,lock_time,lock_text\n") +
                    "1,Iron Bison,Bayou Gators,2026-09-20,13:00,\"Sunday\rnoon\"\n",
                2, "the lock text holds a carriage return or Ctrl-Z"},
        Refusal{"missing visitor", kHeader + std::string("1,,Bayou Gators,2026-09-20,13:00\n"), 2,
                "visitor is missing"}));

}  // namespace
}  // namespace pool::setup
