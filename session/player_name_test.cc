#include "session/player_name.h"

#include <gtest/gtest.h>

#include <string>

namespace pool::session {
namespace {

TEST(PlayerName, CodesAndMacrosAreTakenOut) {
  const struct {
    const char* board_name;
    const char* player;
  } cases[] = {
      {"BOB SMITH", "BOB SMITH"},
      {"@X5FBOB $RED$@TIMELEFT@", "BOB"},
      {"@X1EJOE@X07 BLOW", "JOE BLOW"},
      {"$YELLOW$Ann$WHITE$ Lee", "Ann Lee"},
      {"@USER@ Fan", "Fan"},
      {"$FIRST$", ""},
      {"@Xzz Bad digits", "Bad digits"},   // removed as the display would
      {"@@X1FX1F", ""},                    // one removal makes another code
      {"$RE@USER@D$", ""},                 // and another macro
      {"BOB @X", "BOB"},                   // a code cut short at the end
      {"BOB @TIMELEFT", "BOB"},            // completed by an "@" after it
      {"BOB $RED", "BOB"},                 // likewise by a "$"
      {"AT&T $ FAN", "AT&T $ FAN"},        // no macro: kept
      {"ME@ THE BEACH", "ME@ THE BEACH"},  // "@" with a blank after it: kept
      {"  PADDED  ", "PADDED"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(plain_player_name(row.board_name), row.player) << row.board_name;
  }
}

// Cleaning what the cleaner gave changes nothing: a trim that uncovers an
// open "@" or "$" at the end, or a code or macro, is dealt with in the same
// cleaning.
TEST(PlayerName, CleaningACleanNameChangesNothing) {
  const struct {
    const char* board_name;
    const char* player;
  } cases[] = {
      {"@ ", ""},         {"$  ", ""},
      {"BOB @ ", "BOB"},  {"BOB $RED ", "BOB"},
      {"BOB @X ", "BOB"}, {" @TIMELEFT  ", ""},
      {"A@ @", "A"},      {"ME@ THE BEACH", "ME@ THE BEACH"},
  };
  for (const auto& row : cases) {
    const std::string once = plain_player_name(row.board_name);
    EXPECT_EQ(once, row.player) << row.board_name;
    EXPECT_EQ(plain_player_name(once), once) << row.board_name;
  }
}

TEST(PlayerName, FreeRecordMarkAndBlankAreNotNames) {
  EXPECT_FALSE(usable_player_name(""));
  EXPECT_FALSE(usable_player_name("*"));
  EXPECT_TRUE(usable_player_name("**"));
  EXPECT_TRUE(usable_player_name("* STAR"));
  EXPECT_TRUE(usable_player_name("BOB"));
}

}  // namespace
}  // namespace pool::session
