#include "door/visit_flow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "door/testing/visit_directory_fixture.h"
#include "files/letter_case.h"
#include "players/player_record.h"

namespace pool::door::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct FreeSpaceCase {
  std::int64_t free_bytes;
  bool stops;
};

class FreeSpaceTest : public VisitTest, public ::testing::WithParamInterface<FreeSpaceCase> {};

// The free-space test comes before the configuration is read: without one,
// a visit that passes the test ends fatally, one that fails it stops with 0.
TEST_P(FreeSpaceTest, StopsBelowFiftyThousandBytes) {
  const FreeSpaceCase& row = GetParam();
  make_door([] {
    services::DoorSettings settings = pool::testing::test_settings();
    settings.config_file_name = "pool.cnf";
    return settings;
  }());
  file_system.set_free_space(row.free_bytes);
  caller.line("");
  const int code = run_door_visit(door());
  if (row.stops) {
    EXPECT_EQ(code, 0);
    EXPECT_THAT(caller.output(), HasSubstr("Insufficient Free Disk Space!"));
    // The refusal is logged with the free space and the floor; nothing else
    // of the door's files is touched.
    EXPECT_THAT(pool::testing::read_file("$door.err"),
                HasSubstr("Insufficient free disk space: " +
                          (row.free_bytes < 0 ? std::string("the free space cannot be had")
                                              : std::to_string(row.free_bytes) + " bytes free") +
                          ", the door needs 50000"));
    EXPECT_FALSE(std::filesystem::exists("pool.vpm"));
  } else {
    EXPECT_EQ(code, 99);
    EXPECT_THAT(caller.output(), Not(HasSubstr("Insufficient Free Disk Space!")));
    EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr("pool.cnf"));
  }
}

INSTANTIATE_TEST_SUITE_P(Bytes, FreeSpaceTest,
                         ::testing::Values(FreeSpaceCase{50000, false}, FreeSpaceCase{49999, true},
                                           FreeSpaceCase{-1, true}, FreeSpaceCase{0, true}),
                         [](const ::testing::TestParamInfo<FreeSpaceCase>& param_info) {
                           const std::int64_t bytes = param_info.param.free_bytes;
                           return bytes < 0 ? std::string("invalid")
                                            : "bytes" + std::to_string(bytes);
                         });

TEST_F(VisitTest, AnsiQuestionAnswers) {
  struct Case {
    const char* answer;
    bool full_screen;
  } cases[] = {{"N", false}, {"no", false}, {"Nope", false}, {"n", false},
               {"", true},   {"Y", true},   {"X", true},     {" n", true}};
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string("answer '") + row.answer + "'");
    pool::testing::TempDir fresh;
    install();
    enrol();
    services::DoorSettings settings = pool::testing::test_settings();
    settings.caller.graphics = false;
    pool::testing::ScriptedConnection line;
    line.line(row.answer).line("").line("Q");
    settings.config_file_name = "pool.cnf";
    settings.console = &console;
    services::DoorServices services(line, clock, settings);
    EXPECT_EQ(run_door_visit(services), 0);
    EXPECT_THAT(line.output(), HasSubstr("Do you have an Ansi Driver Loaded? Enter=Y >"));
    // The full-screen box has the statistics row; the line menu its heading.
    EXPECT_EQ(line.output().find("Main Menu:") == std::string::npos, row.full_screen);
    EXPECT_EQ(line.output().find("Your Statistics") != std::string::npos, row.full_screen);
    EXPECT_EQ(services.full_screen(), row.full_screen) << "where the door's warnings go";
  }
}

TEST_F(VisitTest, GraphicsCallerIsNotAskedAboutAnsi) {
  install();
  enrol();
  caller.line("").line("Q");
  EXPECT_EQ(run_visit(), 0);
  EXPECT_THAT(caller.output(), Not(HasSubstr("Ansi Driver")));
  EXPECT_THAT(caller.output(), HasSubstr("WELCOME SCREEN"));
  EXPECT_THAT(caller.output(), HasSubstr("GOOD-BYE SCREEN"));
}

TEST_F(VisitTest, SysopRights) {
  struct Case {
    const char* name;
    int security;
    const char* line14;
    bool rights;
  } cases[] = {
      {"JOE CALLER", 100, "NONAME", true},     // at the level
      {"JOE CALLER", 99, "NONAME", false},     // one below
      {"JOE CALLER", 10, "joe caller", true},  // line 14 typed in lower case
      {"joe caller", 10, "JOE CALLER", true},  // the board's name upper-cased
      {"NONAME", 10, "NONAME", false},         // NONAME names nobody
      {"JOE CALLER", 10, "JOE CALLE", false},  // whole name only
      // The caller's whole name must be line 14, which keeps 25 characters:
      // a longer name that begins with line 14 is somebody else.
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", 10, "ABCDEFGHIJKLMNOPQRSTUVWXY", true},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZZZZ", 10, "ABCDEFGHIJKLMNOPQRSTUVWXY", false},
      {"MARGARETHE ALEXANDRA VON HOHEN", 10, "MARGARETHE ALEXANDRA VON HOHEN", false},
      {"MARGARETHE ALEXANDRA VON HOHEN", 10, "MARGARETHE ALEXANDRA VON ", false},
      {"MARGARETHE ALEXANDRA VO", 10, "MARGARETHE ALEXANDRA VON HOHEN", false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.name) + " level " + std::to_string(row.security) + " line 14 " +
                 row.line14);
    pool::testing::TempDir fresh;
    config.remote_sysop = row.line14;
    install();
    std::string upper = row.name;
    files::upcase(upper);
    enrol(upper);
    services::DoorSettings settings = pool::testing::test_settings(row.name);
    settings.caller.security = row.security;
    settings.config_file_name = "pool.cnf";
    settings.console = &console;
    pool::testing::ScriptedConnection line;
    line.line("").line("Q");
    services::DoorServices services(line, clock, settings);
    EXPECT_EQ(run_door_visit(services), 0);
    pool::testing::ScreenModel model;
    const std::string& sent = line.output();
    // The last menu drawn before Q.
    model.feed(sent.substr(0, sent.rfind("What's your play?")));
    EXPECT_EQ(model.text_at(15, 25, 20),
              row.rights ? "(D) Door Maintenance" : "(X) Expert Menu On/O")
        << model.dump();
  }
}

// An empty BBS name is a damaged configuration like any other: exit 99 and
// a report in $door.err (it ended the visit with exit 0 and logged nothing).
TEST_F(VisitTest, EmptyBbsNameStops) {
  config.bbs_name = "";
  install();
  caller.line("");
  EXPECT_EQ(run_visit(), 99);
  EXPECT_THAT(caller.output(), HasSubstr("Error in Config file, Invalid BBS Name."));
  EXPECT_THAT(pool::testing::read_file("$door.err"),
              HasSubstr("pool.cnf: line 3 is empty: Error in Config file, Invalid BBS Name."));
  EXPECT_THAT(caller.output(), Not(HasSubstr("GOOD-BYE SCREEN")));
  EXPECT_FALSE(std::filesystem::exists("pool.vpm"));
}

TEST_F(VisitTest, BadNumberInConfigurationIsFatal) {
  install();
  std::string text = pool::testing::read_file("pool.cnf");
  text.replace(text.find("\r\n1\r\n3\r\n"), 8, "\r\n1\r\nthree\r\n");
  pool::testing::write_file("pool.cnf", text);
  EXPECT_EQ(run_visit(), 99);
  EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr("TEST CALLER"));
  EXPECT_THAT(caller.output(), HasSubstr("Fatal Error!  Returning to system..."));
}

// Without a readable level in options.def a caller at security 10 would get
// the maintenance menu (level 0); the visit ends naming the file instead.
TEST_F(VisitTest, OptionsWithoutALevelIsFatalNotSysopRights) {
  for (const char* bytes : {"", "\r\nY\r\n"}) {
    SCOPED_TRACE(::testing::Message() << "options.def \"" << bytes << "\"");
    pool::testing::TempDir fresh;
    install();
    enrol();
    pool::testing::write_file("options.def", bytes);
    services::DoorSettings settings = pool::testing::test_settings();
    settings.caller.security = 10;
    settings.config_file_name = "pool.cnf";
    settings.console = &console;
    pool::testing::ScriptedConnection line;
    line.line("").line("D").line("Q");
    services::DoorServices services(line, clock, settings);
    EXPECT_EQ(run_door_visit(services), 99);
    EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr("options.def"));
    EXPECT_THAT(line.output(), Not(HasSubstr("Door Maintenance")));
  }
}

// An empty number line in the configuration stops the visit naming the line,
// before anything is rewritten with the later lines shifted.
TEST_F(VisitTest, EmptyNumberLineInConfigurationIsFatal) {
  install();
  enrol();
  std::string text = pool::testing::read_file("pool.cnf");
  text.replace(text.find("\r\nNONAME\r\n3\r\n"), 14, "\r\nNONAME\r\n\r\n");
  pool::testing::write_file("pool.cnf", text);
  caller.line("").line("Q");
  EXPECT_EQ(run_visit(), 99);
  EXPECT_THAT(pool::testing::read_file("$door.err"),
              HasSubstr("line 15 of the configuration is empty"));
  EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr("pool.cnf"));
  EXPECT_EQ(pool::testing::read_file("pool.cnf"), text) << "the configuration was rewritten";
}

// "*" marks a free record: a player of that name would take one over and
// lose it again. A name that is blank once its codes are out is no better.
TEST_F(VisitTest, NameThatCannotBeAPlayersIsRefused) {
  for (const char* name : {"*", "@X0F  $RED$", "   "}) {
    SCOPED_TRACE(::testing::Message() << "name \"" << name << "\"");
    pool::testing::TempDir fresh;
    install();
    enrol("ALICE");
    const std::string pool_before = pool::testing::read_file("pool.vpm");
    services::DoorSettings settings = pool::testing::test_settings(name);
    settings.config_file_name = "pool.cnf";
    settings.console = &console;
    pool::testing::ScriptedConnection line;
    line.line("").line("").line("Q");
    services::DoorServices services(line, clock, settings);
    EXPECT_EQ(run_door_visit(services), 0);
    EXPECT_THAT(line.output(), HasSubstr("cannot be used as a player's name"));
    EXPECT_THAT(line.output(), Not(HasSubstr("What's your play?")));
    EXPECT_EQ(pool::testing::read_file("pool.vpm"), pool_before);
    EXPECT_EQ(pool::testing::read_file("users.vpm"), pool::testing::crlf_lines({"ALICE"}));
  }
}

// A team's record shares pool.vpm (its wins, losses and ties in the
// tie-breaker fields): a caller of a team's name would play on it and put
// the team on the roster. Teams are known by teams.all (a long name as its
// record keeps it, 14 characters) and by their records' "A" mark.
TEST_F(VisitTest, NameOfATeamIsRefused) {
  for (const char* name : {"Iron Bison", "Bayou Gators O", "Lone Ranger"}) {
    SCOPED_TRACE(::testing::Message() << "name \"" << name << "\"");
    pool::testing::TempDir fresh;
    install();
    pool::testing::write_file(
        "teams.all", pool::testing::crlf_lines({"Iron Bison", "Bayou Gators of the Swamp"}));
    std::string pool;
    for (const char* team : {"IRON BISON", "BAYOU GATORS O", "LONE RANGER"}) {
      players::PlayerRecord record = players::blank_record();
      record.name = team;
      record.picks[0] = "A";
      record.team_wins() = 3;
      pool += players::encode_record(record);
    }
    pool::testing::write_file("pool.vpm", pool);
    pool::testing::write_file("users.vpm", "");
    services::DoorSettings settings = pool::testing::test_settings(name);
    settings.config_file_name = "pool.cnf";
    settings.console = &console;
    pool::testing::ScriptedConnection line;
    line.line("").line("").line("P").line("T").line("").line("77").line("Q").line("Q");
    services::DoorServices services(line, clock, settings);
    EXPECT_EQ(run_door_visit(services), 0);
    EXPECT_THAT(line.output(), HasSubstr("cannot be used as a player's name"));
    EXPECT_THAT(line.output(), Not(HasSubstr("What's your play?")));
    EXPECT_EQ(pool::testing::read_file("pool.vpm"), pool);
    EXPECT_EQ(pool::testing::read_file("users.vpm"), "");
  }
}

// Colour codes and macros in a board name would be expanded wherever the
// name is shown; the player is the characters that are left.
TEST_F(VisitTest, CodesAndMacrosAreTakenOutOfTheCallersName) {
  install();
  caller.line("").line("").line("Q");
  EXPECT_EQ(run_visit(pool::testing::test_settings("@X5FBOB $RED$@TIMELEFT@")), 0);
  EXPECT_EQ(pool::testing::read_file("users.vpm"), pool::testing::crlf_lines({"BOB"}));
  const std::string record = pool::testing::read_file("pool.vpm");
  ASSERT_EQ(record.size(), players::kRecordSize);
  EXPECT_EQ(players::decode_record(record)->name, "BOB");
  EXPECT_THAT(caller.output(), HasSubstr("Dear BOB\r\n"));
}

// Screen paths in another letter case than the files, directories included.
TEST_F(VisitTest, ScreensInADirectoryOfAnotherLetterCase) {
  config.welcome_screen = "Screens/Welcome.ans";
  config.closing_screen = "screens/CLOSING.ANS";
  install();
  enrol();
  std::filesystem::create_directory("SCREENS");
  pool::testing::write_file("SCREENS/welcome.ans",
                            pool::testing::crlf_lines({"SUBDIRECTORY WELCOME"}));
  pool::testing::write_file("SCREENS/Closing.ans",
                            pool::testing::crlf_lines({"SUBDIRECTORY GOOD-BYE"}));
  caller.line("").line("Q");
  EXPECT_EQ(run_visit(), 0);
  EXPECT_THAT(caller.output(), HasSubstr("SUBDIRECTORY WELCOME"));
  EXPECT_THAT(caller.output(), HasSubstr("SUBDIRECTORY GOOD-BYE"));
}

TEST_F(VisitTest, BannerStandsOverTheWelcomeScreen) {
  install();
  caller.line("").line("Q");
  EXPECT_EQ(run_visit(), 0);
  const std::string& sent = caller.output();
  pool::testing::ScreenModel model;
  model.feed(sent.substr(0, sent.find("Press (Enter)")));
  EXPECT_EQ(model.text_at(17, 14, 30), "Vexlowpickmaster - Version 3.0");
  EXPECT_EQ(model.cell(17, 14).foreground, 15);
  EXPECT_EQ(model.text_at(20, 32, 17), "SYSOP:  Sam Sysop");
  EXPECT_EQ(model.cell(20, 40).foreground, 9);
  EXPECT_EQ(model.row_text(1), "WELCOME SCREEN");
}

TEST_F(VisitTest, FirstVisitEnrolsAndSavesTheRecord) {
  install();
  // Enter after the banner, Enter after the letter's two pauses, then quit.
  caller.line("").line("").line("").line("Q");
  EXPECT_EQ(run_visit(), 0);
  EXPECT_THAT(caller.output(), HasSubstr("Dear TEST CALLER"));
  EXPECT_EQ(pool::testing::read_file("users.vpm"), "TEST CALLER\r\n");
  std::string bytes = pool::testing::read_file("pool.vpm");
  ASSERT_EQ(bytes.size(), players::kRecordSize);
  auto record = players::decode_record(bytes);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->name, "TEST CALLER");
  EXPECT_EQ(record->cash, 1000);
  // The visit's stamp reaches the disk only through a rewrite; none happened.
  EXPECT_EQ(pool::testing::read_file("pool.cnf"), session::format_configuration(config));
}

TEST_F(VisitTest, HangUpDuringAnsiQuestionStillEndsCleanly) {
  install();
  services::DoorSettings settings = pool::testing::test_settings();
  settings.caller.graphics = false;
  caller.keys("n").hang_up();
  EXPECT_EQ(run_visit(settings), 0);
  EXPECT_TRUE(door().session_over());
  // Nobody was enrolled for a caller who left before the menu.
  EXPECT_FALSE(std::filesystem::exists("pool.vpm"));
  EXPECT_EQ(caller.keys_left(), 0u);
}

TEST_F(VisitTest, HangUpAtTheMenuSavesTheRecord) {
  install();
  caller.line("").line("").line("").keys("V").hang_up();
  EXPECT_EQ(run_visit(), 0);
  EXPECT_EQ(std::filesystem::file_size("pool.vpm"), players::kRecordSize);
  EXPECT_EQ(pool::testing::read_file("users.vpm"), "TEST CALLER\r\n");
}

TEST_F(VisitTest, HallOfFameOnlyInAutoMagicMode) {
  struct Case {
    int cycle_days;
    const char* answer;
    bool shown;
  } cases[] = {{0, "Y", false}, {3, "Y", true}, {3, "YES", false}, {3, "", false}};
  for (const Case& row : cases) {
    SCOPED_TRACE(std::to_string(row.cycle_days) + " days, answer " + row.answer);
    pool::testing::TempDir fresh;
    config.cycle_days = static_cast<std::int16_t>(row.cycle_days);
    install();
    pool::testing::write_file("hof.vpm", pool::testing::crlf_lines({"HALL OF FAME LIST"}));
    // A returning caller: the record exists, so no letter.
    enrol();
    pool::testing::write_file("maint.vpm", pool::testing::crlf_lines({"261222", "3"}));
    services::DoorSettings settings = pool::testing::test_settings();
    settings.config_file_name = "pool.cnf";
    settings.console = &console;
    pool::testing::ScriptedConnection line;
    line.line("").line("Q");
    if (row.cycle_days != 0) line.line(row.answer).line("");
    services::DoorServices services(line, clock, settings);
    EXPECT_EQ(run_door_visit(services), 0);
    EXPECT_EQ(line.output().find("View the Hall of Fame?") != std::string::npos,
              row.cycle_days != 0);
    EXPECT_EQ(line.output().find("HALL OF FAME LIST") != std::string::npos, row.shown);
  }
}

// POOLDOOR_CLOSING_ENTER: the closing screen waits for Enter before the
// caller goes back to a board that clears the screen at once; without the
// setting nothing waits there.
TEST_F(VisitTest, EnterAfterTheClosingScreenWhenAskedFor) {
  for (const bool closing_enter : {false, true}) {
    SCOPED_TRACE(closing_enter ? "asked for" : "not asked for");
    pool::testing::TempDir fresh;
    install();
    enrol();
    services::DoorSettings settings = pool::testing::test_settings();
    settings.config_file_name = "pool.cnf";
    settings.console = &console;
    settings.closing_enter = closing_enter;
    pool::testing::ScriptedConnection line;
    line.line("").line("Q").line("");
    services::DoorServices services(line, clock, settings);
    EXPECT_EQ(run_door_visit(services), 0);
    services.close_connection();  // what is still buffered goes out, as pooldoor's main does
    const std::string& out = line.output();
    const std::size_t closing = out.find("GOOD-BYE SCREEN");
    ASSERT_NE(closing, std::string::npos);
    EXPECT_EQ(out.find("Press (Enter) to continue", closing) != std::string::npos, closing_enter);
    EXPECT_EQ(line.keys_left(), closing_enter ? 0u : 1u) << "the Enter after the closing screen";
  }
}

TEST_F(VisitTest, NewCallerInAutoMagicModeCreatesMaintFile) {
  config.cycle_days = 4;
  install();
  caller.line("").line("").line("").line("Q");
  EXPECT_EQ(run_visit(), 0);
  EXPECT_EQ(pool::testing::read_file("maint.vpm"), pool::testing::crlf_lines({"261222", "4"}));
}

}  // namespace
}  // namespace pool::door::testing
