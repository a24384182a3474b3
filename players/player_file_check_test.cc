/*
 * Runs the checks of users.vpm and pool.vpm over byte strings built in memory. Sound and damaged
 * inputs stand side by side in tables: a row with an empty damage text must pass, and the others
 * must give a report with that text. Records are encoded whole and then cut, patched at a known
 * offset or followed by noise. The later tests look at what a passing check still reports, namely
 * roster names without a record and records whose name is not on the roster.
 */
#include "players/player_file_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "players/player_record.h"
#include "players/testing/pool_file_fixture.h"
#include "testing/door_fixture.h"

namespace pool::players {
namespace {

using pool::testing::crlf_lines;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::pool_bytes;

// n bytes of noise, the same on every run.
std::string noise(std::size_t n, unsigned seed = 7) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// The "A" in the first pick is the mark of a team, so the check knows this record for one even
// when no team names are passed.
PlayerRecord team_record(const std::string& name) {
  PlayerRecord team = blank_record();
  team.name = name;
  team.picks[0] = "A";
  return team;
}

// A CR without its LF is reported as a byte no name holds, not as a cut line. The NUL row passes
// the length 3 because the plain literal would end after the first B. The noise row expects just
// the start of the report, since the line that fails first depends on the random bytes.
TEST(RosterDamage, CutLinesAndBytesNoNameHoldsAreDamage) {
  const struct {
    const char* name;
    std::string bytes;
    const char* damage;  // "" when the roster is sound
  } cases[] = {
      {"no roster", "", ""},
      {"CR LF lines", crlf_lines({"ANN", "BOB"}), ""},
      {"LF lines", "ANN\nBOB\n", ""},
      {"a Ctrl-Z after the last line", crlf_lines({"ANN"}) + "\x1a", ""},
      {"names in code page 437", crlf_lines({"J\x81RGEN M\x9aLLER"}), ""},
      {"last line cut", crlf_lines({"ANN"}) + "BO",
       "users.vpm: the last line (line 2) is cut short"},
      {"last line without LF", "ANN\r\nBOB\r", "line 2 holds the byte 0x0D"},
      {"an empty line", crlf_lines({"ANN", "", "BOB"}), "users.vpm: line 2 is empty"},
      {"a NUL byte", crlf_lines({"ANN", std::string("B\0B", 3)}),
       "users.vpm: line 2 holds the byte 0x00, which no name holds"},
      {"a DEL byte", crlf_lines({"A\x7fN"}), "line 1 holds the byte 0x7F"},
      {"noise", noise(4096), "users.vpm: line "},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::optional<std::string> damage = roster_damage(row.bytes);
    if (row.damage[0] == '\0') {
      // The text after << is evaluated only when the expectation fails, that is when damage holds
      // a value, so *damage does not read an empty optional here.
      EXPECT_FALSE(damage) << *damage;
    } else {
      ASSERT_TRUE(damage);
      EXPECT_THAT(*damage, HasSubstr(row.damage));
    }
  }
}

// Each damaged row differs from the sound played record in one byte, so the text shows which
// field's rule caught it. A blank record, a cash of -20 and a team's record must not be taken for
// damage.
TEST(RecordDamage, NoiseAndOutOfRangeFieldsAreNoRecordOfTheDoor) {
  PlayerRecord played = blank_record();
  played.name = "ANN";
  played.picks = {"V", "T", " ", "H", "H", "H", "H", "H", "H", "H", "H", "H", "H", "H"};
  played.played = "Y";
  played.cash = -20;
  std::string long_name = encode_record(played);
  // Byte 0 is the name's length byte, and 26 is one more than a name may have.
  long_name[0] = 26;
  std::string control_name = encode_record(played);
  control_name[2] = '\x07';
  std::string two_letter_pick = encode_record(played);
  // A pick takes two bytes, its length and its letter, so this is the length byte of the second
  // pick.
  two_letter_pick[RecordLayout::picks + 2] = 2;
  std::string control_played = encode_record(played);
  // The length byte before it stays 1, so the letter alone is at fault.
  control_played[RecordLayout::played + 1] = '\x1b';
  const struct {
    const char* name;
    std::string bytes;
    const char* damage;
  } cases[] = {
      {"a fresh record", encode_record(blank_record()), ""},
      {"a played record", encode_record(played), ""},
      {"a team's record", encode_record(team_record("BEARS")), ""},
      {"a name of 26", long_name, "the name has a length of 26"},
      {"a bell in the name", control_name, "the name holds the byte 0x07"},
      {"a pick of two letters", two_letter_pick, "a pick has a length of 2"},
      {"an escape as the played mark", control_played, "the played mark holds the byte 0x1B"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::optional<std::string> damage = record_damage(row.bytes);
    if (row.damage[0] == '\0') {
      EXPECT_FALSE(damage) << *damage;
    } else {
      ASSERT_TRUE(damage);
      EXPECT_EQ(*damage, row.damage);
    }
  }
  // Record after record of noise: none could have come from the door.
  const std::string bytes = noise(100 * kRecordSize, 11);
  // A random length byte is 25 or less in 26 of 256 cases, so some ten of these 100 records can be
  // expected to pass the name's length and must fail on another byte.
  for (std::size_t at = 0; at < bytes.size(); at += kRecordSize) {
    EXPECT_TRUE(record_damage(std::string_view(bytes).substr(at, kRecordSize))) << at;
  }
}

// One roster name without a record is accepted, two are not, and a torn last record is damage only
// when its name is on the roster. The 4096 bytes of noise make 13 whole records of 308 bytes and a
// rest, hence "1 of 13". With the team, three holds four records, so the noise after it begins at
// record 5 of 7.
TEST(PlayerFileCheck, DamageThatWouldReEnrolPlayersStopsTheDoor) {
  const std::vector<std::string> roster = {"ANN", "BOB", "CAT"};
  const std::string three = pool_bytes(roster) + encode_record(team_record("BEARS"));
  // BOB's record at the end, cut 150 bytes short.
  const std::string bob_last = pool_bytes({"ANN", "CAT", "BOB"});
  // Of 924 bytes 774 are left: 616 for ANN and CAT, and 158 of BOB's record. The name stands at
  // the front of a record and so survives the cut.
  const std::string bob_cut = bob_last.substr(0, bob_last.size() - 150);
  // A kill during the append of a new player's record (not yet on the
  // roster) tears it: the append that comes next writes over it.
  const std::string new_torn = three + encode_record(blank_record()).substr(0, 100);
  std::string dan_torn = three;
  {
    // The two bytes kept are the length 3 and the D, so the torn record announces more letters
    // than it has.
    PlayerRecord dan = blank_record();
    dan.name = "DAN";
    dan_torn += encode_record(dan).substr(0, 2);  // "D" of "DAN" only
  }
  const struct {
    const char* name;
    std::optional<std::string> pool;
    std::vector<std::string> roster;
    const char* damage;  // "" when sound
  } cases[] = {
      {"sound", three, roster, ""},
      {"no players yet, no file", std::nullopt, {}, ""},
      {"no players yet, empty file", "", {}, ""},
      {"emptied", "", roster, "pool.vpm: the file holds no record, but users.vpm names 3 players"},
      {"deleted", std::nullopt, roster,
       "pool.vpm: the file is missing, but users.vpm names 3 players"},
      {"noise", noise(4096), roster, "pool.vpm: record 1 of 13 is no record the door writes"},
      {"noise after good records", three + noise(3 * kRecordSize), roster,
       "pool.vpm: record 5 of 7 is no record the door writes"},
      {"only teams", encode_record(team_record("BEARS")), roster,
       "pool.vpm: none of the 3 players of users.vpm has a record: ANN, BOB, CAT"},
      {"cut inside a roster player's record", bob_cut, roster,
       "pool.vpm: the file ends inside the record of BOB, a player on users.vpm (158 of its 308 "
       "bytes are there)"},
      {"a torn append of a new player", new_torn, roster, ""},
      {"a torn append of a name begun", dan_torn, roster, ""},
      {"two roster names without a record", pool_bytes({"ANN"}), roster,
       "pool.vpm: 2 players of users.vpm have no record: BOB, CAT"},
      {"one roster name without a record", pool_bytes({"ANN", "BOB"}), roster, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // No team names are passed, so BEARS is a team by its first pick alone.
    const PlayerFileCheck check = check_player_file(row.pool, row.roster);
    if (row.damage[0] == '\0') {
      EXPECT_FALSE(check.damage) << *check.damage;
    } else {
      ASSERT_TRUE(check.damage);
      EXPECT_THAT(*check.damage, HasSubstr(row.damage));
    }
  }
}

// The other way round: a roster emptied or deleted while pool.vpm holds
// players would be written afresh with the next caller's name alone. Team
// records (marked, or named by teams.all) and free records are no players.
TEST(PlayerFileCheck, NoRosterWhilePoolVpmHoldsPlayersStopsTheDoor) {
  // Without the "A" pick only the team list can show that LIONS is a team. The list passed below
  // spells it Lions, so the match must not depend on case.
  PlayerRecord unmarked_team = blank_record();
  unmarked_team.name = "LIONS";
  // None of these three records counts as a player, so ANN, BOB and CAT still make 3 whether the
  // teams stand before or after them.
  const std::string teams = encode_record(team_record("BEARS")) + encode_record(unmarked_team) +
                            encode_record(blank_record());  // a free "*" record
  // A blank record is named "*"; with the name cleared it is neither a free record nor a player.
  PlayerRecord no_name = blank_record();
  no_name.name = "";
  const std::string nameless = encode_record(no_name);
  const struct {
    const char* name;
    std::string pool;
    bool missing;
    const char* damage;  // "" when sound
  } cases[] = {
      {"deleted under three players", pool_bytes({"ANN", "BOB", "CAT"}) + teams, true,
       "users.vpm: the file is missing, but pool.vpm holds 3 player records"},
      {"emptied under three players", teams + pool_bytes({"ANN", "BOB", "CAT"}), false,
       "users.vpm: the file holds no name, but pool.vpm holds 3 player records"},
      {"deleted under one player", pool_bytes({"ANN"}), true,
       "users.vpm: the file is missing, but pool.vpm holds 1 player record "},
      {"a new season's team records only", teams, true, ""},
      {"a record without a name", nameless + teams, true, ""},
      {"team records only, empty roster", teams, false, ""},
  };
  // The text of the one-player row ends in a space, so a wrong plural "1 player records" would not
  // match it.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const PlayerFileCheck check = check_player_file(row.pool, {}, {"Lions"}, row.missing);
    if (row.damage[0] == '\0') {
      EXPECT_FALSE(check.damage) << *check.damage;
    } else {
      ASSERT_TRUE(check.damage);
      EXPECT_THAT(*check.damage, HasSubstr(row.damage));
    }
  }
}

TEST(PlayerFileCheck, NamesTheRosterNameWithoutARecordAndTheRecordsOffTheRoster) {
  const std::string pool = pool_bytes({"ANN", "GONE", "BOB", "LEFT"}) +
                           encode_record(team_record("BEARS")) + pool_bytes({"*", "Lions"});
  // CAT is the one roster name without a record, which is still allowed, so she is reported as
  // missing and the door goes on.
  const PlayerFileCheck check = check_player_file(pool, {"ANN", "BOB", "CAT"}, {"LIONS", "BEARS"});
  EXPECT_FALSE(check.damage);
  EXPECT_THAT(check.missing, ElementsAre("CAT"));
  // BEARS is marked a team, Lions is in the league list, "*" is free.
  EXPECT_THAT(check.off_roster, ElementsAre("GONE", "LEFT"));
  // A roster line longer than a stored name counts in its stored form.
  const PlayerFileCheck long_name =
      check_player_file(pool_bytes({"ABCDEFGHIJKLMNOPQRSTUVWXY"}), {"ABCDEFGHIJKLMNOPQRSTUVWXYZ"});
  // The 26-letter line is cut to the 25 letters the record holds. Uncut, it would match no record.
  EXPECT_FALSE(long_name.damage);
  EXPECT_TRUE(long_name.missing.empty());
  EXPECT_TRUE(long_name.off_roster.empty());
}

// The roster and the records in other orders than the door makes them: a
// reused free record, a roster line twice, a record of a player taken off
// the roster, teams between players. What is missing and what is off the
// roster does not depend on the order.
TEST(PlayerFileCheck, RecordsAndRosterInAnyOrder) {
  // A name twice on the roster needs just one record, so the second ANN is not missing. Names off
  // the roster come in the order of pool.vpm, ZED before YAN, not sorted.
  const struct {
    const char* name;
    std::string pool;
    std::vector<std::string> roster;
    std::vector<std::string> missing;
    std::vector<std::string> off_roster;
  } cases[] = {
      {"same order", pool_bytes({"ANN", "BOB", "CAT"}), {"ANN", "BOB", "CAT"}, {}, {}},
      {"a free record reused",
       pool_bytes({"ANN", "DAN", "BOB", "CAT"}),
       {"ANN", "BOB", "CAT", "DAN"},
       {},
       {}},
      {"reversed", pool_bytes({"CAT", "BOB", "ANN"}), {"ANN", "BOB", "CAT"}, {}, {}},
      {"a roster line twice", pool_bytes({"ANN", "BOB"}), {"ANN", "BOB", "ANN"}, {}, {}},
      {"teams between players",
       pool_bytes({"ANN"}) + encode_record(team_record("BEARS")) + pool_bytes({"BOB", "CAT"}),
       {"ANN", "BOB", "CAT"},
       {},
       {}},
      {"one roster name without a record",
       pool_bytes({"ANN", "CAT"}),
       {"ANN", "BOB", "CAT"},
       {"BOB"},
       {}},
      {"records off the roster, in file order",
       pool_bytes({"ZED", "ANN", "YAN", "BOB"}),
       {"ANN", "BOB"},
       {},
       {"ZED", "YAN"}},
      {"the newest player's roster line missing",
       pool_bytes({"ANN", "BOB", "NEW"}),
       {"ANN", "BOB"},
       {},
       {"NEW"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const PlayerFileCheck check = check_player_file(row.pool, row.roster);
    EXPECT_FALSE(check.damage) << *check.damage;
    EXPECT_EQ(check.missing, row.missing);
    EXPECT_EQ(check.off_roster, row.off_roster);
  }
}

// With kNamesListed at 5, five names are still written out in full, and of seven the last two
// become "and 2 more".
TEST(PlayerFileCheck, ListsAFewNamesAndCountsTheRest) {
  EXPECT_EQ(listed_names({"ANN"}), "ANN");
  EXPECT_EQ(listed_names({"A", "B", "C", "D", "E"}), "A, B, C, D, E");
  EXPECT_EQ(listed_names({"A", "B", "C", "D", "E", "F", "G"}), "A, B, C, D, E and 2 more");
}

}  // namespace
}  // namespace pool::players
