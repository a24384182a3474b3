/*
 * Runs run_poolbull inside the test process on real files and compares the result code, the
 * console text and the directory afterwards. Each test lays out a door configuration, two
 * standings files and sometimes a settings file, then calls run() with scripted answers. Prompts,
 * progress lines and DOS error reports all go to one string stream, so a single comparison also
 * checks their order. File names are relative, and the exact directory listings show when a failed
 * run left nothing behind.
 */
#include "bulletins/poolbull.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "bulletins/bulletin_settings.h"
#include "testing/door_fixture.h"
#include "testing/fake_clock.h"

namespace pool::bulletins {
namespace {

using pool::testing::crlf_lines;
using pool::testing::directory_entries;
using pool::testing::read_file;
using pool::testing::write_file;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Lines 1 to 24 of a door configuration naming its two standings files,
// then the start of the comment block.
std::string door_configuration(std::string_view scores, std::string_view cash) {
  // The position of a line decides its meaning: scores and cash have to stay the seventh and
  // eighth entries, so adding or removing an entry above them would make the program take other
  // lines for its standings files.
  return crlf_lines({"BIOS",
                     "0",
                     "The Gridiron BBS",
                     "welcome.ans",
                     "closing.ans",
                     "Y",
                     scores,
                     cash,
                     "winners.bul",
                     "NONE",
                     "HOME",
                     "UNLOCKED",
                     "Sam Sysop",
                     "NONAME",
                     "3",
                     "1",
                     "3",
                     "2",
                     "0",
                     "1",
                     "Pro Football",
                     "24010112",
                     "24010110",
                     "Monday 12 pm",
                     "",
                     "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"});
}

// The @X codes set colours and take up no columns. The ASCII bulletin drops them and the ANSI one
// turns them into escape sequences, so the spacing around each code matters to the expected lines
// in the tests.
const std::string kScores = crlf_lines({
    "",
    "         @X0E         Current Player Standing's   Week 3",
    "",
    "         @X09               Games      Winning     Last     Total ",
    "         @X09      Name     Played    Percentage   Week     Points ",
    "@X0D       --------------------------------------------------------",
    "@X0A       JOHN Q PUBLIC @X0B      20@X0F       75.00%   @X0A    8  @X0C      15",
});
const std::string kCash = crlf_lines({
    "",
    "         @X0E          Top Cash Money Winner's    Week 3",
    "",
    "         @X09              Games    Winning    Last Week    Total ",
    "         @X09      Name    Played   Percent    @X0AWon  @X0CLost   @X09 Money",
    "@X0D       --------------------------------------------------------",
    "@X0A       JOHN Q PUBLIC @X0B    20@X0F     75.00% @X0A    120@X0C    35 @X0D  $ 1185",
});

// GoogleTest builds a new fixture for each test, so streams and files start empty every time. Only
// a test that calls run() more than once has to reset anything itself.
class PoolbullTest : public ::testing::Test {
 protected:
  PoolbullTest() {
    // Built in the constructor body, when clock and reports already exist. The BulletinFiles below
    // is made from *door_files, so this assignment has to come first.
    door_files = std::make_unique<files::DoorFiles>(files::posix_file_system(), clock, reports,
                                                    files::FileSettings{1, false});
    files = std::make_unique<BulletinFiles>(*door_files, false);
  }

  // answers is everything the sysop types, line ends included, and terminal says whether the
  // console may ask questions. Output is added to out rather than replacing it, so a test
  // comparing the whole text of a second run must empty out first.
  int run(std::string answers = "", bool terminal = false) {
    in.str(std::move(answers));
    BulletinConsole console{in, out, terminal};
    return run_poolbull(console, *files);
  }

  void lay_out_door_directory() {
    write_file("pool.cnf", door_configuration("scores.bul", "cash.bul"));
    write_file("scores.bul", kScores);
    write_file("cash.bul", kCash);
  }

  // Declared first, so the directory exists before any other member is built and outlasts them
  // all.
  pool::testing::TempDir dir;
  pool::testing::FakeClock clock;
  std::istringstream in;
  std::ostringstream out;
  // Writes to the same stream as the console, which is why file errors show up in out.str(). It
  // has to be declared after out and clock, which it is built from.
  files::ConsoleFileReports reports{out, files::posix_file_system(), clock, "poolbull"};
  // The two pointers come last because members are destroyed in reverse order: files goes first,
  // then the door_files it was built from, then the reports and clock beneath them.
  std::unique_ptr<files::DoorFiles> door_files;
  std::unique_ptr<BulletinFiles> files;
};

TEST_F(PoolbullTest, AsksForTheSettingsThenWritesTheFourBulletins) {
  lay_out_door_directory();
  // The bulletins go into this directory, which must already exist: an output path in a missing
  // directory fails the run.
  std::filesystem::create_directory("blt");
  const std::string long_answer = "blt/" + std::string(60, 'x');  // kept to 50 characters
  // The second answer ends in CR LF and the others in LF. The settings file checked below holds no
  // stray CR, so both line ends are accepted.
  ASSERT_EQ(run("blt/points.asc\nblt/points.ans\r\nblt/cash.asc\n" + long_answer + "\n", true),
            kRunDone)
      << out.str();

  // The prompts run together on one line because the answers come from the input stream and are
  // not echoed to out.
  EXPECT_EQ(out.str(),
            "\x1b[2J"
            "Unable to locate NOPCB.CNF.\n\n"
            "I need to know where you want your bulletins placed for your board.\n\n"
            "Example:  C:\\PCB\\BULLETINS\\BLT1   USE FULL DRIVE:PATH\\FILENAMES!\n\n"
            "ASCII Points Ranking Drive\\Path\\Filename >"
            "ANSI Points Ranking Drive\\Path\\Filename >"
            "ASCII Cash Ranking Drive\\Path\\Filename >"
            "ANSI Cash Ranking Drive\\Path\\Filename >"
            "Saving Settings, Delete or edit NOPCB.CNF to change.\n"
            "Generating Bulletins for Vexlowpickmaster.\n");
  // The answer has 4 + 60 = 64 characters, so the cut name is "blt/" and 46 x's. The last bulletin
  // is written under that cut name, the same one that was saved.
  const std::string cut_answer = long_answer.substr(0, 50);
  EXPECT_EQ(read_file("NOPCB.CNF"),
            crlf_lines({"blt/points.asc", "blt/points.ans", "blt/cash.asc", cut_answer,
                        "**Comments after this line are not read.**",
                        "File Format: Line 1 ASCII Point Rank output",
                        "             Line 2 ANSI  Point Rank output",
                        "             Line 3 ASCII Cash Rank output",
                        "             Line 4 ANSI  Cash Rank output"}));
  // Each @X code is removed with nothing put in its place: the space before @X0B and the six after
  // it become the seven spaces between the name and 20.
  EXPECT_THAT(read_file("blt/points.asc"),
              HasSubstr("\r\n       JOHN Q PUBLIC       20       75.00%       8        15\r\n"));
  // @X0E, bright yellow, comes out as ESC[1;33m.
  EXPECT_THAT(read_file("blt/points.ans"), StartsWith("\r\n          \x1b[1;33m        Current"));
  EXPECT_THAT(read_file("blt/cash.asc"),
              HasSubstr("\r\n       JOHN Q PUBLIC     20     75.00%     120    35   $ 1185\r\n"));
  // The last line ends with the reset, before its CR LF.
  EXPECT_THAT(read_file(cut_answer), HasSubstr("\x1b[1;35m  $ 1185\x1b[0m\r\n"));
  // Nothing but the settings and the bulletins was written (no work files).
  EXPECT_THAT(directory_entries(),
              ElementsAre("NOPCB.CNF", "blt", "cash.bul", "pool.cnf", "scores.bul"));
}

TEST_F(PoolbullTest, ExistingSettingsAreUsedWhateverTheirCaseAndExtraLines) {
  lay_out_door_directory();
  // A 64-character name is used whole; the 65th character on is dropped.
  const std::string name64 = std::string(60, 'p') + ".asc";
  // The name is 60 + 4 = 64 characters, so IGNORED begins at the 65th. A line read from the file
  // may therefore be longer than a typed answer, which is cut at 50.
  write_file("nopcb.cnf", crlf_lines({name64 + "IGNORED", "points.ans", "cash.asc", "cash.ans",
                                      "**Comments after this line are not read.**", "more", "lines",
                                      "", "and more", "even a tenth"}));
  // Leaves only the mixed-case spelling on disk, so a lookup by exact name would fail on a
  // case-sensitive file system.
  std::filesystem::rename("pool.cnf", "Pool.Cnf");
  ASSERT_EQ(run(), kRunDone) << out.str();
  EXPECT_EQ(out.str(), "Generating Bulletins for Vexlowpickmaster.\n");
  EXPECT_THAT(read_file(name64), StartsWith("\r\n                  Current Player Standing's"));
  EXPECT_THAT(read_file("cash.ans"), HasSubstr("Top Cash Money Winner's"));
}

TEST_F(PoolbullTest, MissingDoorConfigurationGivesTheTwoMessagesAndNoOutput) {
  // Settings and both standings files are present, so the door configuration is the only thing
  // missing. None of the four output names may appear in the listing at the end.
  write_file("NOPCB.CNF", format_bulletin_settings({"a.asc", "a.ans", "c.asc", "c.ans"}));
  write_file("scores.bul", kScores);
  write_file("cash.bul", kCash);
  EXPECT_EQ(run(), kRunFailed);
  EXPECT_EQ(out.str(),
            "Unable to locate POOL.CNF.\n"
            "This program must be run in the pool door directory.\n");
  EXPECT_THAT(directory_entries(), ElementsAre("NOPCB.CNF", "cash.bul", "scores.bul"));
}

TEST_F(PoolbullTest, MissingSettingsWithoutATerminalSayWhatToCreate) {
  lay_out_door_directory();
  // Four good answers are waiting in the input, yet without a terminal they must not be used: the
  // run fails with instructions and saves no settings.
  EXPECT_EQ(run("points.asc\npoints.ans\ncash.asc\ncash.ans\n", false), kRunFailed);
  EXPECT_THAT(out.str(), StartsWith("Unable to locate NOPCB.CNF.\n"));
  EXPECT_THAT(out.str(), HasSubstr("create NOPCB.CNF in this directory with four lines"));
  EXPECT_THAT(out.str(), Not(HasSubstr("\x1b[2J")));
  EXPECT_THAT(directory_entries(), ElementsAre("cash.bul", "pool.cnf", "scores.bul"));
}

// A blank answer saved as a file name made every later run fail on it.
TEST_F(PoolbullTest, BlankAnswerAsksTheSameQuestionAgain) {
  lay_out_door_directory();
  // An empty line, spaces, a tab and a lone CR all count as blank. One blank comes before the
  // first answer, two before the second, none before the third and one before the fourth, so the
  // prompts appear 2, 3, 1 and 2 times.
  ASSERT_EQ(run("\npoints.asc\n   \r\n\t\npoints.ans\ncash.asc\n\r\ncash.ans\n", true), kRunDone)
      << out.str();
  // Drops the screen clearing and introduction, so the comparison starts at the first prompt.
  const std::string prompts = out.str().substr(out.str().find(kSettingsPrompts[0]));
  EXPECT_THAT(prompts,
              StartsWith(std::string(kSettingsPrompts[0]) + std::string(kSettingsPrompts[0]) +
                         std::string(kSettingsPrompts[1]) + std::string(kSettingsPrompts[1]) +
                         std::string(kSettingsPrompts[1]) + std::string(kSettingsPrompts[2]) +
                         std::string(kSettingsPrompts[3]) + std::string(kSettingsPrompts[3]) +
                         "Saving Settings"));
  EXPECT_EQ(parse_bulletin_settings(read_file("NOPCB.CNF")).ansi_points, "points.ans");
  EXPECT_THAT(read_file("cash.ans"), HasSubstr("Top Cash Money Winner's"));

  // The saved settings serve the next run without a question.
  out.str("");
  // This run has no terminal and no input, so it could not succeed if it still had to ask for a
  // setting.
  ASSERT_EQ(run(), kRunDone) << out.str();
  EXPECT_EQ(out.str(), "Generating Bulletins for Vexlowpickmaster.\n");
}

// Input ending while a blank answer is asked again saves nothing either.
TEST_F(PoolbullTest, InputEndingAfterABlankAnswerSavesNothing) {
  lay_out_door_directory();
  // The first question is answered, the second gets a blank line, and the input ends when it is
  // asked again.
  EXPECT_EQ(run("points.asc\n\n", true), kRunFailed);
  EXPECT_THAT(out.str(), HasSubstr("NOPCB.CNF was not saved"));
  EXPECT_THAT(directory_entries(), ElementsAre("cash.bul", "pool.cnf", "scores.bul"));
}

TEST_F(PoolbullTest, InputEndingDuringTheQuestionsSavesNothing) {
  lay_out_door_directory();
  // Two of the four answers arrive. Settings are saved whole or not at all, so the two good ones
  // are dropped as well.
  EXPECT_EQ(run("points.asc\npoints.ans\n", true), kRunFailed);
  EXPECT_THAT(out.str(), HasSubstr("NOPCB.CNF was not saved"));
  EXPECT_THAT(directory_entries(), ElementsAre("cash.bul", "pool.cnf", "scores.bul"));
}

TEST_F(PoolbullTest, FileFailuresAreReportedAndLeaveTheBulletinsAlone) {
  struct Row {
    const char* what;
    // The first row names a file that is never created, although scores.bul itself is still
    // written.
    const char* scores_path;   // line 7 of POOL.CNF
    const char* ascii_points;  // line 1 of NOPCB.CNF
    const char* report;        // the console's DOS error line
    bool ascii_points_written;
  } const rows[] = {
      {"missing input", "gone.bul", "points.asc",
       " DOS error [FILE NOT FOUND] on file [gone.bul] during [open]\n", false},
      {"output in a missing directory", "scores.bul", "nodir/points.asc",
       " DOS error [DIR NOT FOUND] on file [nodir/points.asc] during [create]\n", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // All rows share the fixture's one directory, so whatever the previous row left is removed
    // before the next is laid out.
    for (const std::string& name : directory_entries()) std::filesystem::remove_all(name);
    out.str("");
    write_file("pool.cnf", door_configuration(row.scores_path, "cash.bul"));
    write_file("scores.bul", kScores);
    write_file("cash.bul", kCash);
    // An earlier bulletin that has to survive: both rows fail on the ASCII points bulletin, before
    // this one may be replaced.
    write_file("points.ans", "old bulletin");
    write_file("NOPCB.CNF",
               format_bulletin_settings({row.ascii_points, "points.ans", "cash.asc", "cash.ans"}));
    EXPECT_EQ(run(), kRunFailed);
    EXPECT_EQ(out.str(), std::string("Generating Bulletins for Vexlowpickmaster.\n") + row.report);
    EXPECT_EQ(read_file("points.ans"), "old bulletin");
    // cash.bul is readable in both rows, so a missing cash.asc shows that the first failure ends
    // the whole run instead of skipping one bulletin.
    EXPECT_FALSE(std::filesystem::exists("cash.asc"));
  }
}

}  // namespace
}  // namespace pool::bulletins
