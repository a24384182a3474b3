#include "session/configuration.h"

#include <gtest/gtest.h>

#include <concepts>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace pool::session {
namespace {

// The 24 lines of a typical configuration, as a sysop writes them.
std::vector<std::string> base_lines() {
  return {
      "HANDSHAKE",
      "12345",
      "The Gridiron BBS",
      "welcome.ans",
      "closing.ans",
      "Y",
      "C:\\POOL\\SCORES.BLT",
      "C:\\POOL\\CASH.BLT",
      "C:\\POOL\\WINNERS.BLT",
      "NONE",
      "HOME",
      "UNLOCKED",
      "Joe Sysop",
      "NONAME",
      "3",
      "5",
      "4",
      "14",
      "7",
      "1",
      "Pro Football",
      "91091518",
      "91090812",
      "Sunday 6 PM",
  };
}

// What base_lines reads as.
Configuration base_config() {
  Configuration c;
  c.door_driver = "HANDSHAKE";
  c.kept_number = 12345;
  c.bbs_name = "The Gridiron BBS";
  c.welcome_screen = "welcome.ans";
  c.closing_screen = "closing.ans";
  c.early_picking = "Y";
  c.scores_bulletin = "C:\\POOL\\SCORES.BLT";
  c.cash_bulletin = "C:\\POOL\\CASH.BLT";
  c.winners_bulletin = "C:\\POOL\\WINNERS.BLT";
  c.news_bulletin = "NONE";
  c.reset_picks = "HOME";
  c.lock_state = "UNLOCKED";
  c.sysop_name = "Joe Sysop";
  c.remote_sysop = "NONAME";
  c.bonus_points = 3;
  c.min_games = 5;
  c.current_week = 4;
  c.games_this_week = 14;
  c.cycle_days = 7;
  c.season_start = "1";
  c.pool_type = "Pro Football";
  c.lock_time = "91091518";
  c.visit_stamp = "91090812";
  c.lock_text = "Sunday 6 PM";
  return c;
}

std::string join_crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// Splits CR LF text into its lines; a trailing piece without CR LF counts too.
std::vector<std::string> split_crlf(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos) {
      lines.emplace_back(text);
      break;
    }
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

Configuration parse_ok(const std::string& bytes) {
  Configuration config;
  std::string error;
  EXPECT_TRUE(parse_configuration(bytes, &config, &error)) << error;
  return config;
}

TEST(ConfigurationTest, ParsesTheTwentyFourLines) {
  EXPECT_EQ(parse_ok(join_crlf(base_lines())), base_config());
}

TEST(ConfigurationTest, FormatThenParseGivesTheSameConfiguration) {
  Configuration extremes = base_config();
  extremes.kept_number = -2147483647 - 1;
  extremes.bonus_points = 100;
  extremes.min_games = 32767;
  extremes.current_week = 999;
  extremes.games_this_week = 14;
  extremes.cycle_days = 365;

  Configuration least = base_config();
  least.kept_number = 2147483647;
  least.bonus_points = 0;
  least.min_games = 0;
  least.current_week = 0;
  least.games_this_week = 0;
  least.cycle_days = 0;

  Configuration longest = base_config();
  longest.door_driver = std::string(255, 'D');
  longest.bbs_name = std::string(21, 'B');
  longest.remote_sysop = std::string(25, 'R');
  longest.pool_type = std::string(20, 'P');
  longest.lock_time = "99123123";
  longest.lock_text = std::string(255, 'L');

  Configuration empty;
  empty.lock_time = "00000000";

  const struct {
    const char* name;
    Configuration config;
  } cases[] = {
      {"typical", base_config()},
      {"each number at the top of its range", extremes},
      {"each number at the bottom of its range", least},
      {"texts at their longest", longest},
      {"empty texts and zeros, the season over", empty},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(parse_ok(format_configuration(row.config)), row.config);
  }
}

TEST(ConfigurationTest, RewriteHasTheFiftyThreeLineLayout) {
  const std::string text = format_configuration(base_config());
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // Every LF belongs to a CR LF.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
    }
  }

  const std::vector<std::string> lines = split_crlf(text);
  ASSERT_EQ(lines.size(), 53u);
  const std::vector<std::string> values(lines.begin(), lines.begin() + 24);
  EXPECT_EQ(values, base_lines());
  EXPECT_EQ(lines[24], "");
  EXPECT_EQ(lines[25], std::string(64, '~'));
  EXPECT_EQ(lines[26], "Settings of the pool door - change them with poolsetup set DIR KEY VALUE");
  EXPECT_EQ(lines[27], "");
  for (int n = 1; n <= 24; ++n) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "Line %2d - ", n);
    const std::string& comment = lines[27 + n];
    EXPECT_EQ(comment.rfind(prefix, 0), 0u) << "comment line " << n << ": " << comment;
    EXPECT_GT(comment.size(), std::string_view(prefix).size()) << "comment line " << n;
  }
  EXPECT_EQ(lines[28], "Line  1 - Door Driver Use HANDSHAKE,BIOS,INTERRUPT or PCBTRAP");
  EXPECT_EQ(lines[34], "Line  7 - Drive:\\Path\\ Bulletin Scores File");
  EXPECT_EQ(lines[42],
            "Line 15 - Bonus points for the last game's exact total (poolsetup set bonus)");
  EXPECT_EQ(lines[46], "Line 19 - Cycle Manually (0) or Auto-Magic Mode (Every 1 - # of days)");
  EXPECT_EQ(lines[47], "Line 20 - Week number starting at. 'NUMBER ONLY!!!'");
  EXPECT_EQ(lines[51], "Line 24 - Text - Day, time to lock the door");
  EXPECT_EQ(lines[52], "");
}

// One line of the file changed: what a read and a rewrite make of it.
TEST(ConfigurationTest, LineAsReadAndWrittenBack) {
  const std::string thirty(30, 'x');
  const std::string long24 = std::string(255, 'a') + "TAIL";
  const struct {
    const char* name;
    int line;
    std::string in;
    std::string out;
  } cases[] = {
      {"BBS name of 30 characters keeps 21", 3, thirty, thirty.substr(0, 21)},
      {"line 14 keeps its letter case", 14, "remote guy", "remote guy"},
      {"line 14 keeps 25 characters", 14, std::string(26, 'n'), std::string(25, 'n')},
      {"line 2 007 is written back as 7", 2, "007", "7"},
      {"line 2 holds 32 bits", 2, "-2147483648", "-2147483648"},
      {"number after blanks, rest of line dropped", 15, "  12 points", "12"},
      {"number with a plus sign", 16, "+9", "9"},
      {"leading zeros are dropped", 17, "0012", "12"},
      {"line 21 keeps 20 characters", 21, std::string(22, 'p'), std::string(20, 'p')},
      {"line 22 longer than 8 is cut", 22, "9109151830", "91091518"},
      {"line 23 longer than 8 is cut", 23, "910908123", "91090812"},
      {"line 24 keeps 255 characters", 24, long24, long24.substr(0, 255)},
      {"line 1 keeps 255 characters", 1, long24, long24.substr(0, 255)},
      {"text line keeps leading blanks", 13, "  Joe", "  Joe"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> lines = base_lines();
    lines[row.line - 1] = row.in;
    const std::vector<std::string> written =
        split_crlf(format_configuration(parse_ok(join_crlf(lines))));
    ASSERT_EQ(written.size(), 53u);
    EXPECT_EQ(written[row.line - 1], row.out);
    // The other lines are untouched.
    lines[row.line - 1] = row.out;
    EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + 24), lines);
  }
}

TEST(ConfigurationTest, LinesAfterTheTwentyFourthAreIgnored) {
  const std::string file = join_crlf(base_lines());
  const std::string rewrite = format_configuration(base_config());
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a 25th line", file + "a 25th line\r\n"},
      {"the comment block of an earlier rewrite", rewrite},
      {"a 25th line that is not a number", file + "not a number\r\n"},
      {"no CR LF after line 24", file.substr(0, file.size() - 2)},
      {"Ctrl-Z after line 24", file + "\x1a"
                                      "junk"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(parse_ok(row.bytes), base_config());
  }
}

// A file cut short is an error naming the first missing line: read as empty
// and 0, a file cut before line 17 would be week 0 and start a new season.
TEST(ConfigurationTest, FileEndingBeforeLineTwentyFourFailsNamingTheFirstMissingLine) {
  const std::string file = join_crlf(base_lines());
  // The byte offset just past line n's CR LF.
  const auto through_line = [&](int n) {
    std::size_t end = 0;
    for (int i = 0; i < n; ++i) end = file.find("\r\n", end) + 2;
    return file.substr(0, end);
  };
  const struct {
    const char* name;
    std::string bytes;
    int missing;
  } cases[] = {
      {"empty file", "", 1},
      {"Ctrl-Z only", "\x1a", 1},
      {"one line", "BIOS\r\n", 2},
      {"one line without CR LF", "BIOS", 2},
      {"cut after line 13", through_line(13), 14},
      {"cut after line 16", through_line(16), 17},
      {"cut in line 17 with no CR LF", through_line(16) + "4", 18},
      {"cut after line 23", through_line(23), 24},
      {"Ctrl-Z after line 20", through_line(20) + "\x1a" + file.substr(through_line(20).size()),
       21},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Configuration config = base_config();
    config.bbs_name = "left alone";
    const Configuration before = config;
    std::string error;
    EXPECT_FALSE(parse_configuration(row.bytes, &config, &error));
    EXPECT_EQ(error, "the configuration ends before line " + std::to_string(row.missing) +
                         ": all 24 lines belong there");
    EXPECT_EQ(config, before);
  }
}

// An empty number line is an error naming it: taking the next line's number
// would shift every later line (an empty line 15 made line 19 read "1",
// Auto-Magic mode every day) and the next rewrite would keep the shift.
TEST(ConfigurationTest, EmptyNumberLineFailsNamingTheLine) {
  for (int line : {2, 15, 16, 17, 18, 19}) {
    for (const char* empty : {"", "   ", "\t"}) {
      SCOPED_TRACE(::testing::Message() << "line " << line << " \"" << empty << "\"");
      std::vector<std::string> lines = base_lines();
      lines[line - 1] = empty;
      Configuration config = base_config();
      config.bbs_name = "left alone";
      const Configuration before = config;
      std::string error;
      EXPECT_FALSE(parse_configuration(join_crlf(lines), &config, &error));
      EXPECT_EQ(error, "line " + std::to_string(line) +
                           " of the configuration is empty: a number belongs there");
      EXPECT_EQ(config, before);
    }
  }
}

TEST(ConfigurationTest, NonNumberInANumberLineFailsNamingTheLine) {
  const struct {
    int line;
    const char* text;
  } cases[] = {
      {2, "x"},    {2, "99999999999"}, {15, "abc"}, {16, "1.5"},
      {17, "--1"}, {18, "12abc"},      {19, "Y"},   {15, "-"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(::testing::Message() << "line " << row.line << " \"" << row.text << "\"");
    std::vector<std::string> lines = base_lines();
    lines[row.line - 1] = row.text;
    Configuration config = base_config();
    config.bbs_name = "left alone";
    const Configuration before = config;
    std::string error;
    EXPECT_FALSE(parse_configuration(join_crlf(lines), &config, &error));
    EXPECT_EQ(error, "line " + std::to_string(row.line) + " of the configuration is not a number");
    EXPECT_EQ(config, before);
  }
}

// Lines 15 to 19 and 22 hold what the line can mean; a value outside it is
// refused as it stands in the file. Kept to 16 bits, week 65540 was played
// as week 4, 65540 games showed 4, a cycle of 65540 was rewritten as 4
// (Auto-Magic every 4 days), and 99999 was reported as -31073; line 22
// 4294967295 was month 94, after every visit, so picking never locked.
TEST(ConfigurationTest, EachNumberLineAndTheLockHoldWhatTheyCanMean) {
  const struct {
    int line;
    const char* text;
    const char* read_back;  // the line as rewritten; nullptr: refused
  } cases[] = {
      {15, "0", "0"},
      {15, "100", "100"},
      {15, "101", nullptr},
      {15, "-1", nullptr},
      {15, "65539", nullptr},
      {16, "32767", "32767"},
      {16, "32768", nullptr},
      {16, "-1", nullptr},
      {17, "0", "0"},
      {17, "999", "999"},
      {17, "1000", nullptr},
      {17, "65540", nullptr},
      {17, "99999", nullptr},
      {17, "+65540", nullptr},
      {17, "4294967295", nullptr},
      {17, "-2", nullptr},
      {18, "14", "14"},
      {18, "15", nullptr},
      {18, "  65540 games", nullptr},
      {19, "365", "365"},
      {19, "366", nullptr},
      {19, "65536", nullptr},
      {19, "65540", nullptr},
      {19, "-7", nullptr},
      {22, "27010313", "27010313"},
      {22, "28022918", "28022918"},
      {22, "00000000", "00000000"},
      {22, "2701031399", "27010313"},
      {22, "4294967295", nullptr},
      {22, "27023012", nullptr},
      {22, "27010324", nullptr},
      {22, "27130313", nullptr},
      {22, "2701O313", nullptr},
      {22, "270103", nullptr},
      {22, "", nullptr},
  };
  const char* const wanted[] = {
      "the bonus points for the last game's exact total, 0 to 100",
      "the games for a winning percentage, 0 to 32767",
      "the current week (0 starts a season), 0 to 999",
      "the games of this week, 0 to 14",
      "the mode, 0 (manual) or the days between weeks (Auto-Magic), 0 to 365",
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(::testing::Message() << "line " << row.line << " \"" << row.text << "\"");
    std::vector<std::string> lines = base_lines();
    lines[row.line - 1] = row.text;
    Configuration config = base_config();
    config.bbs_name = "left alone";
    const Configuration before = config;
    std::string error;
    const bool parsed = parse_configuration(join_crlf(lines), &config, &error);
    if (row.read_back) {
      ASSERT_TRUE(parsed) << error;
      EXPECT_EQ(split_crlf(format_configuration(config))[row.line - 1], row.read_back);
      continue;
    }
    EXPECT_FALSE(parsed);
    EXPECT_EQ(config, before);
    if (row.line == 22) {
      EXPECT_EQ(error, "line 22 holds \"" + std::string(row.text) +
                           "\": the date and hour picking locks, YYMMDDHH (or 00000000 once "
                           "the season is over) belongs there");
    } else {
      std::string word = row.text;
      word.erase(0, word.find_first_not_of(' '));
      word.erase(word.find(' ') == std::string::npos ? word.size() : word.find(' '));
      EXPECT_EQ(error, "line " + std::to_string(row.line) + " holds " + word + ": " +
                           wanted[row.line - 15] + " belongs there");
    }
  }
}

TEST(OptionsTest, ParsesLevelAndGoodbyeSetting) {
  const struct {
    const char* name;
    const char* bytes;
    std::int16_t level;
    const char* goodbye;
  } cases[] = {
      {"log off", "100\r\nY\r\n", 100, "Y"},
      {"refused", "100\r\nN\r\n", 100, "N"},
      {"lower-case y is kept as it is", "100\r\ny\r\n", 100, "y"},
      {"line 2 keeps one character", "100\r\nYES\r\n", 100, "Y"},
      {"blank and words around the level", "  90 sysop\r\nN\r\n", 90, "N"},
      {"the highest level", "32767\r\nY\r\n", 32767, "Y"},
      {"the lowest level", "1\r\nY\r\n", 1, "Y"},
      {"line 2 empty", "20\r\n\r\n", 20, ""},
      {"line 2 without its line end", "20\r\nN", 20, "N"},
      {"Ctrl-Z after line 2", "20\r\nY\x1a", 20, "Y"},
      {"lone LF line ends", "5\nN\n", 5, "N"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Options options;
    options.goodbye = "stale";
    std::string error;
    ASSERT_TRUE(parse_options(row.bytes, &options, &error)) << error;
    EXPECT_EQ(options.sysop_level, row.level);
    EXPECT_EQ(options.goodbye.text(), row.goodbye);
  }
}

TEST(OptionsTest, NonNumberLevelFailsNamingTheLine) {
  Options options;
  options.sysop_level = 7;
  std::string error;
  EXPECT_FALSE(parse_options("SYSOP\r\nY\r\n", &options, &error));
  EXPECT_EQ(error, "line 1 of options.def is not a number");
  EXPECT_EQ(options.sysop_level, 7);
}

// A file without a readable level would give every caller sysop rights
// (level 0): it is an error naming the file instead.
TEST(OptionsTest, MissingEmptyOrOutOfRangeLevelFailsNamingTheFile) {
  const struct {
    const char* name;
    const char* bytes;
    const char* error;
  } cases[] = {
      {"empty file", "", "options.def is empty: line 1 must hold a security level"},
      {"Ctrl-Z only", "\x1a", "options.def is empty: line 1 must hold a security level"},
      {"empty line 1", "\r\nY\r\n", "line 1 of options.def is empty: a number belongs there"},
      {"blank line 1", "   \r\nY\r\n", "line 1 of options.def is empty: a number belongs there"},
      // Kept to 16 bits these gave every caller the maintenance menu (0, -1)
      // or a level nobody asked for (65636 was 100).
      {"level 0", "0\r\nY\r\n",
       "line 1 of options.def holds 0: the sysop's security level belongs there, 1 to 32767"},
      {"level -1", "-1\r\nY\r\n",
       "line 1 of options.def holds -1: the sysop's security level belongs there, 1 to 32767"},
      {"level 65536", "65536\r\nY\r\n",
       "line 1 of options.def holds 65536: the sysop's security level belongs there, 1 to 32767"},
      {"level 65636", "65636\r\nY\r\n",
       "line 1 of options.def holds 65636: the sysop's security level belongs there, 1 to 32767"},
      // Cut short: "100" cut to "1" gave every caller at level 1 and up the
      // maintenance menu.
      {"cut to 1", "1",
       "line 1 of options.def has no line end (\"1\" and nothing after it): the file is cut "
       "short; the sysop's security level and a line end belong there, then line 2"},
      {"cut to 10 before a Ctrl-Z", "10\x1a",
       "line 1 of options.def has no line end (\"10\" and nothing after it): the file is cut "
       "short; the sysop's security level and a line end belong there, then line 2"},
      {"no line 2", "100\r\n",
       "line 2 of options.def is missing: the file ends after the level; Y or N (what G does) "
       "belongs there"},
      {"no line 2, a lone CR", "100\r",
       "line 2 of options.def is missing: the file ends after the level; Y or N (what G does) "
       "belongs there"},
      {"level 32768", "32768\r\nY\r\n",
       "line 1 of options.def holds 32768: the sysop's security level "
       "belongs there, 1 to 32767"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Options options;
    options.sysop_level = 7;
    std::string error;
    EXPECT_FALSE(parse_options(row.bytes, &options, &error));
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(options.sysop_level, 7);
  }
}

// Reads line `line` of base_lines() given each text, and checks the value
// the door reads and that the rewrite gives back the line as written.
template <typename Value>
void expect_word_line(int line, Setting<Value> Configuration::*field,
                      std::initializer_list<std::pair<std::string, Value>> rows) {
  for (const auto& [text, value] : rows) {
    std::vector<std::string> lines = base_lines();
    lines[line - 1] = text;
    const Configuration config = parse_ok(join_crlf(lines));
    EXPECT_EQ((config.*field).value(), value) << "line " << line << " \"" << text << "\"";
    const std::vector<std::string> written = split_crlf(format_configuration(config));
    ASSERT_EQ(written.size(), 53u);
    EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + 24), lines)
        << "line " << line << " \"" << text << "\"";
  }
}

// The word lines are compared exactly, as the door always has (only line
// 10's "none" has a reading of its own in another letter case); whatever a
// sysop wrote is written back byte for byte.
TEST(ConfigurationTest, WordLinesReadOnceAndAreWrittenBackAsWritten) {
  expect_word_line(6, &Configuration::early_picking,
                   {{"Y", YesNo::yes},
                    {"N", YesNo::no},
                    {"y", YesNo::other},
                    {"YES", YesNo::other},
                    {"", YesNo::other}});
  expect_word_line(10, &Configuration::news_bulletin,
                   {{"NONE", NewsFile::none},
                    {"none", NewsFile::none_in_another_case},
                    {"NoNe", NewsFile::none_in_another_case},
                    {"NONE.TXT", NewsFile::file},
                    {" NONE", NewsFile::file},
                    {"news.txt", NewsFile::file},
                    {"", NewsFile::file}});
  expect_word_line(11, &Configuration::reset_picks,
                   {{"HOME", ResetPicks::home},
                    {"NULL", ResetPicks::null},
                    {"home", ResetPicks::other},
                    {"Home", ResetPicks::other},
                    {"", ResetPicks::other}});
  expect_word_line(12, &Configuration::lock_state,
                   {{"LOCKED", LockState::locked},
                    {"UNLOCKED", LockState::unlocked},
                    {"locked", LockState::other},
                    {" LOCKED", LockState::other},
                    {"LOCK", LockState::other},
                    {"", LockState::other}});
  expect_word_line(14, &Configuration::remote_sysop,
                   {{"NONAME", RemoteSysop::nobody},
                    {"noname", RemoteSysop::named},
                    {"Joe Remote", RemoteSysop::named},
                    {"", RemoteSysop::named}});
}

// What the door writes into a word line is the value's own word; a copy
// keeps the text it was read with.
TEST(ConfigurationTest, AWordLineSetToAValueHoldsItsWord) {
  Configuration config = parse_ok(join_crlf(base_lines()));
  config.lock_state = LockState::locked;
  config.reset_picks = ResetPicks::null;
  config.news_bulletin = NewsFile::none;
  config.early_picking = YesNo::no;
  config.remote_sysop = RemoteSysop::nobody;
  const std::vector<std::string> written = split_crlf(format_configuration(config));
  ASSERT_EQ(written.size(), 53u);
  EXPECT_EQ(written[5], "N");
  EXPECT_EQ(written[9], "NONE");
  EXPECT_EQ(written[10], "NULL");
  EXPECT_EQ(written[11], "LOCKED");
  EXPECT_EQ(written[13], "NONAME");
  Setting<LockState> copy = LockState::unlocked;
  copy = Setting<LockState>("locked");
  EXPECT_EQ(copy.text(), "locked");
  EXPECT_TRUE(copy.is(LockState::other));
  // Code asks a setting for its value: comparing one with a text does not
  // compile.
  static_assert(!std::equality_comparable_with<Setting<LockState>, const char*>);
  static_assert(!std::equality_comparable_with<Setting<LockState>, std::string>);
}

TEST(OptionsTest, GoodbyeIsYOrNExactly) {
  const struct {
    const char* bytes;
    GoodbyeRule rule;
  } cases[] = {
      {"100\r\nY\r\n", GoodbyeRule::log_off},
      {"100\r\nN\r\n", GoodbyeRule::refused},
      {"100\r\ny\r\n", GoodbyeRule::nothing},
      {"100\r\n\r\n", GoodbyeRule::nothing},
  };
  for (const auto& row : cases) {
    Options options;
    std::string error;
    ASSERT_TRUE(parse_options(row.bytes, &options, &error)) << error;
    EXPECT_EQ(options.goodbye_rule(), row.rule) << row.bytes;
    EXPECT_EQ(format_options(options), row.bytes);
  }
}

}  // namespace
}  // namespace pool::session
