#include "standings/pick_listing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "players/player_record.h"
#include "session/session.h"
#include "testing/door_fixture.h"
#include "visit_state/player_file.h"

namespace pool::standings {
namespace {

using pool::testing::crlf_lines;
using pool::testing::read_file;
using pool::testing::write_file;
using ::testing::HasSubstr;
using ::testing::Not;

std::string dots(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += " .";
  return out;
}

players::PlayerRecord player(std::string name, std::string_view picks) {
  players::PlayerRecord record = players::blank_record();
  record.name = std::move(name);
  for (std::size_t k = 0; k < picks.size(); ++k) record.picks[k] = std::string(1, picks[k]);
  return record;
}

TEST(FormatPickLine, PicksAsStoredWithDotsForNoPicksAndGamesNotPlayed) {
  players::PlayerRecord ann = player("ANN", "HVTHVTHVTHVTHV");
  ann.season_points = 12;
  ann.played = "Y";
  ann.total_guess = 45;
  ann.home_guess = 21;
  EXPECT_EQ(format_pick_line(ann, 9),
            "$RED$                      ANN$WHITE$  12$BLUE$    Y$GREEN$"
            "    H V T H V T H V T . . . . .  45 21");
  EXPECT_EQ(format_pick_line(ann, 14),
            "$RED$                      ANN$WHITE$  12$BLUE$    Y$GREEN$"
            "    H V T H V T H V T H V T H V  45 21");
  players::PlayerRecord none = player("NOBODY", "              ");
  EXPECT_EQ(format_pick_line(none, 14),
            "$RED$                   NOBODY$WHITE$   0$BLUE$    N$GREEN$"
            "    . . . . . . . . . . . . . .   0  0");
  EXPECT_EQ(none.picks[0], " ");
}

class PickListingTest : public pool::testing::DoorTest {
 protected:
  PickListingTest() {
    session.config.current_week = 5;
    session.config.games_this_week = 3;
    session.config.lock_state = "LOCKED";
    session.own_name = "ANN";
    std::string pool;
    for (const auto& record : {player("ANN", "HVT"), player("BOB", "   "), team("LIONS")}) {
      pool += players::encode_record(record);
    }
    write_file("pool.vpm", pool);
    write_file("users.vpm", crlf_lines({"ANN", "BOB"}));
  }
  static players::PlayerRecord team(std::string name) {
    players::PlayerRecord record = players::blank_record();
    record.name = std::move(name);
    record.picks[0] = "A";
    return record;
  }
  visit_state::Visit& visit() {
    if (!visit_) {
      visit_.emplace(visit_state::Visit{door(), session});
      visit_->caller = visit_state::find_or_enrol_player(*visit_, "ANN", nullptr);
    }
    return *visit_;
  }
  session::Session session;
  std::optional<visit_state::Visit> visit_;
};

TEST_F(PickListingTest, ListingWritesEveryRosterPlayerAndChangesNoRecord) {
  const std::string before = read_file("pool.vpm");
  list_all_picks(visit());
  EXPECT_EQ(read_file("view.vpm"),
            crlf_lines({"@X0E                   Listing of all player picks for Week 5", "",
                        std::string("@X0D                Name      Wins Played ") +
                            "A B C D E F G H I J K L M N PTS/HOME",
                        "$RED$                      ANN$WHITE$   0$BLUE$    N$GREEN$    H V T" +
                            dots(11) + "   0  0",
                        "$RED$                      BOB$WHITE$   0$BLUE$    N$GREEN$    ." +
                            dots(13) + "   0  0"}));
  EXPECT_EQ(read_file("pool.vpm"), before);
  EXPECT_EQ(visit().caller.record.name, "ANN") << "the walk leaves the caller's record alone";
}

TEST_F(PickListingTest, LockedShowsThisWeeksListingAndReloadsTheCaller) {
  caller.line("");
  view_picks(visit());
  EXPECT_THAT(caller.output(), HasSubstr("Standby while I gather the data."));
  EXPECT_THAT(caller.output(), HasSubstr("Listing of all player picks for Week 5"));
  EXPECT_EQ(visit().caller.record.name, "ANN");
}

TEST_F(PickListingTest, UnlockedShowsLastWeeksListingOrSaysThereIsNone) {
  session.config.lock_state = "UNLOCKED";
  caller.line("").line("");
  view_picks(visit());
  EXPECT_THAT(caller.output(), HasSubstr("No games scheduled for last week."));
  write_file("viewold.vpm", crlf_lines({"LAST WEEK'S LISTING"}));
  view_picks(visit());
  EXPECT_THAT(caller.output(), HasSubstr("after the door is locked."));
  EXPECT_THAT(caller.output(), HasSubstr("LAST WEEK'S LISTING"));
  EXPECT_THAT(caller.output(), Not(HasSubstr("Standby while I gather the data.")));
  EXPECT_FALSE(std::filesystem::exists("view.vpm"));
  EXPECT_EQ(visit().caller.record.name, "ANN");
}

}  // namespace
}  // namespace pool::standings
