#include "session/player_name.h"

#include <gtest/gtest.h>

namespace pool::door::session {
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

TEST(PlayerName, FreeRecordMarkAndBlankAreNotNames) {
  EXPECT_FALSE(usable_player_name(""));
  EXPECT_FALSE(usable_player_name("*"));
  EXPECT_TRUE(usable_player_name("**"));
  EXPECT_TRUE(usable_player_name("* STAR"));
  EXPECT_TRUE(usable_player_name("BOB"));
}

}  // namespace
}  // namespace pool::door::session
