#include "session/configuration.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "files/date_hour_stamp.h"
#include "files/digits.h"
#include "files/text_file.h"
#include "files/text_reader.h"

namespace pool::session {

namespace {

// The comment block after the 24 values; the Zimro Utility and sysops editing
// by hand go by these line descriptions.
constexpr std::array<std::string_view, 24> kLineComments = {
    "Line  1 - Door Driver Use HANDSHAKE,BIOS,INTERRUPT or PCBTRAP",
    "Line  2 - Number kept by the door",
    "Line  3 - BBS System Name",
    "Line  4 - Initial welcome screen.",
    "Line  5 - Closing screen",
    "Line  6 - Allow next week game picking early.",
    "Line  7 - Drive:\\Path\\ Bulletin Scores File",
    "Line  8 - Drive:\\Path\\ Bulletin of Cash Winners",
    "Line  9 - Drive:\\Path\\ Weekly Winners Bulletin",
    "Line 10 - Drive:\\Path\\ Special Sysop Bulletin",
    "Line 11 - Reset Users Picks to HOME or NULL after Maintenance.",
    "Line 12 - LOCKED or UNLOCKED",
    "Line 13 - Sysop Name",
    "Line 14 - Remote Maintenance User Name or NONAME",
    "Line 15 - Bonus points for the last game's exact total (poolsetup set bonus)",
    "Line 16 - Minimum number of Games for Winning Percentage",
    "Line 17 - Current Week Number, Start with 0 if new",
    "Line 18 - Number of games this week",
    "Line 19 - Cycle Manually (0) or Auto-Magic Mode (Every 1 - # of days)",
    "Line 20 - Week number starting at. 'NUMBER ONLY!!!'",
    "Line 21 - Type of Pool being run",
    "Line 22 - Date time to lock the door YYMMDDHH",
    "Line 23 - Current date time created by door",
    "Line 24 - Text - Day, time to lock the door",
};

// The heading of the comment block: the settings a sysop changes go
// through "poolsetup set", under the lock between nodes.
constexpr std::string_view kEditorLine =
    "Settings of the pool door - change them with poolsetup set DIR KEY VALUE";

constexpr int kConfigurationLines = 24;
constexpr std::string_view kOptionsFileName = "options.def";

std::string not_a_number(int line, std::string_view what) {
  return "line " + std::to_string(line) + " of " + std::string(what) + " is not a number";
}

// Reads one number line; false (with *error set) when its word is no number.
// The number must stand on its own line: an empty line is an error rather
// than a reason to take the next line's number, which would shift every
// later line (and the next rewrite would keep the shift). Past the end of
// the file a number reads as 0 (callers make sure the line is there).
bool read_number_line(files::TextReader& reader, int line, std::string_view what,
                      std::int32_t* value, std::string* error) {
  if (reader.at_end()) {
    *value = 0;
    return true;
  }
  const std::string text = reader.read_line(std::string::npos);
  if (text.find_first_not_of(" \t") == std::string::npos) {
    if (error) {
      *error = "line " + std::to_string(line) + " of " + std::string(what) +
               " is empty: a number belongs there";
    }
    return false;
  }
  files::TextReader word(text);
  const std::optional<std::int32_t> number = word.read_number();
  if (!number) {
    if (error) *error = not_a_number(line, what);
    return false;
  }
  *value = *number;
  return true;
}

// Lines 15 to 19: what each means and the values it can mean. A value
// outside its range is refused as it stands in the file: kept to its low 16
// bits, week 65540 played as week 4 and 99999 read as -31073.
struct NumberLine {
  int line;
  std::int16_t Configuration::*field;
  std::int32_t low;
  std::int32_t high;
  std::string_view meaning;
};
constexpr NumberLine kNumberLines[] = {
    {15, &Configuration::bonus_points, 0, 100, "the bonus points for the last game's exact total"},
    {16, &Configuration::min_games, 0, 32767, "the games for a winning percentage"},
    // The week files are "WEEK" and the number; poolsetup starts a season
    // at week 999 at most.
    {17, &Configuration::current_week, 0, 999, "the current week (0 starts a season)"},
    {18, &Configuration::games_this_week, 0, 14, "the games of this week"},
    {19, &Configuration::cycle_days, 0, 365,
     "the mode, 0 (manual) or the days between weeks (Auto-Magic)"},
};

// A word of digits with an optional sign: a number, though perhaps too big
// for 32 bits.
bool is_decimal_word(std::string_view word) {
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) word.remove_prefix(1);
  return files::all_digits(word);
}

// The first word of a line, as written.
std::string_view first_word(std::string_view text) {
  const std::size_t from = text.find_first_not_of(" \t");
  if (from == std::string_view::npos) return {};
  const std::size_t to = text.find_first_of(" \t", from);
  return text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
}

bool read_ranged_line(files::TextReader& reader, const NumberLine& number, Configuration* config,
                      std::string* error) {
  const std::string text = reader.read_line(std::string::npos);
  const std::string_view word = first_word(text);
  const std::string at = "line " + std::to_string(number.line) + " of the configuration";
  if (word.empty()) {
    if (error) *error = at + " is empty: a number belongs there";
    return false;
  }
  if (!is_decimal_word(word)) {
    if (error) *error = at + " is not a number";
    return false;
  }
  files::TextReader digits(word);
  const std::optional<std::int32_t> value = digits.read_number();
  if (!value || *value < number.low || *value > number.high) {
    if (error) {
      *error = "line " + std::to_string(number.line) + " holds " + std::string(word) + ": " +
               std::string(number.meaning) + ", " + std::to_string(number.low) + " to " +
               std::to_string(number.high) + " belongs there";
    }
    return false;
  }
  config->*number.field = static_cast<std::int16_t>(*value);
  return true;
}

// Line 22: the date and hour picking locks, or "00000000" once the season is
// over. Checked in the 8 characters the door keeps; refused as written.
bool read_lock_line(files::TextReader& reader, Configuration* config, std::string* error) {
  const std::string text = reader.read_line(std::string::npos);
  const std::string kept = text.substr(0, 8);
  if (kept != "00000000" && !files::is_date_hour_stamp(kept)) {
    if (error) {
      *error = "line 22 holds \"" + text +
               "\": the date and hour picking locks, YYMMDDHH (or 00000000 once the season "
               "is over) belongs there";
    }
    return false;
  }
  config->lock_time = kept;
  return true;
}

// A file that ends before its 24th line is an error: read as empty and 0,
// a cut line 17 would be week 0 and start a new season, deleting every
// player. Returns the first missing line, or 0 when all 24 are there.
int first_missing_line(std::string_view bytes) {
  files::TextReader reader(bytes);
  for (int line = 1; line <= kConfigurationLines; ++line) {
    if (reader.at_end()) return line;
    reader.read_line(0);
  }
  return 0;
}

}  // namespace

bool parse_configuration(std::string_view bytes, Configuration* config, std::string* error) {
  constexpr std::string_view what = "the configuration";
  if (const int missing = first_missing_line(bytes); missing != 0) {
    if (error) {
      *error = "the configuration ends before line " + std::to_string(missing) + ": all " +
               std::to_string(kConfigurationLines) + " lines belong there";
    }
    return false;
  }
  files::TextReader reader(bytes);
  Configuration read;

  read.door_driver = reader.read_line(255);
  if (!read_number_line(reader, 2, what, &read.kept_number, error)) return false;
  read.bbs_name = reader.read_line(21);

  read.welcome_screen = reader.read_line(255);
  read.closing_screen = reader.read_line(255);
  read.early_picking = reader.read_line(255);
  read.scores_bulletin = reader.read_line(255);
  read.cash_bulletin = reader.read_line(255);
  read.winners_bulletin = reader.read_line(255);
  read.news_bulletin = reader.read_line(255);
  read.reset_picks = reader.read_line(255);
  read.lock_state = reader.read_line(255);
  read.sysop_name = reader.read_line(255);
  read.remote_sysop = reader.read_line(25);

  for (const NumberLine& number : kNumberLines) {
    if (!read_ranged_line(reader, number, &read, error)) return false;
  }

  read.season_start = reader.read_line(255);
  read.pool_type = reader.read_line(20);
  if (!read_lock_line(reader, &read, error)) return false;
  read.visit_stamp = reader.read_line(8);
  read.lock_text = reader.read_line(255);

  *config = std::move(read);
  return true;
}

Configuration default_configuration() {
  Configuration config;
  config.door_driver = "BIOS";
  config.welcome_screen = "welcome.ans";
  config.closing_screen = "closing.ans";
  config.early_picking = YesNo::yes;
  config.scores_bulletin = "scores.bul";
  config.cash_bulletin = "cash.bul";
  config.winners_bulletin = "winners.bul";
  config.news_bulletin = "news.txt";
  config.reset_picks = ResetPicks::home;
  config.lock_state = LockState::unlocked;
  config.remote_sysop = RemoteSysop::nobody;
  config.bonus_points = 3;
  config.min_games = 1;
  config.season_start = "1";
  config.lock_time = "00000000";
  config.visit_stamp = "00000000";
  return config;
}

std::string format_configuration(const Configuration& config) {
  std::string out;
  files::append_line(out, config.door_driver);
  files::append_line(out, std::to_string(config.kept_number));
  files::append_line(out, config.bbs_name);
  files::append_line(out, config.welcome_screen);
  files::append_line(out, config.closing_screen);
  files::append_line(out, config.early_picking.text());
  files::append_line(out, config.scores_bulletin);
  files::append_line(out, config.cash_bulletin);
  files::append_line(out, config.winners_bulletin);
  files::append_line(out, config.news_bulletin.text());
  files::append_line(out, config.reset_picks.text());
  files::append_line(out, config.lock_state.text());
  files::append_line(out, config.sysop_name);
  files::append_line(out, config.remote_sysop.text());
  files::append_line(out, std::to_string(config.bonus_points));
  files::append_line(out, std::to_string(config.min_games));
  files::append_line(out, std::to_string(config.current_week));
  files::append_line(out, std::to_string(config.games_this_week));
  files::append_line(out, std::to_string(config.cycle_days));
  files::append_line(out, config.season_start);
  files::append_line(out, config.pool_type);
  files::append_line(out, config.lock_time);
  files::append_line(out, config.visit_stamp);
  files::append_line(out, config.lock_text);

  files::append_line(out, "");
  files::append_line(out, std::string(64, '~'));
  files::append_line(out, kEditorLine);
  files::append_line(out, "");
  for (std::string_view comment : kLineComments) files::append_line(out, comment);
  files::append_line(out, "");
  return out;
}

bool parse_options(std::string_view bytes, Options* options, std::string* error) {
  files::TextReader reader(bytes);
  Options read;
  const std::string file(kOptionsFileName);
  // Without a level every caller would have sysop rights (level 0).
  if (reader.at_end()) {
    if (error) *error = file + " is empty: line 1 must hold a security level";
    return false;
  }
  // A file cut short is no level to go by: "100" cut to "1" gave every
  // caller the maintenance menu. Line 1 ends in its line end and line 2
  // follows it (its own line end may be missing: one character cannot be
  // cut shorter).
  {
    files::TextReader lines(bytes);
    const std::string first = lines.read_line(std::string::npos);
    if (lines.line_number() == 1) {
      if (error) {
        *error = "line 1 of " + file + " has no line end (\"" + first +
                 "\" and nothing after it): the file is cut short; the sysop's security level "
                 "and a line end belong there, then line 2";
      }
      return false;
    }
    if (lines.at_end()) {
      if (error) {
        *error = "line 2 of " + file +
                 " is missing: the file ends after the level; Y or N (what G does) belongs there";
      }
      return false;
    }
  }
  std::int32_t level = 0;
  if (!read_number_line(reader, 1, kOptionsFileName, &level, error)) return false;
  // A level beyond 16 bits would keep only its low bits: 65536 became 0 and
  // -1 stayed -1, and every caller had the maintenance menu.
  if (level < kLowestSysopLevel || level > kHighestSysopLevel) {
    if (error) {
      *error = "line 1 of " + file + " holds " + std::to_string(level) +
               ": the sysop's security level belongs there, " + std::to_string(kLowestSysopLevel) +
               " to " + std::to_string(kHighestSysopLevel);
    }
    return false;
  }
  read.sysop_level = static_cast<std::int16_t>(level);
  read.goodbye = reader.read_line(1);
  *options = std::move(read);
  return true;
}

std::string format_options(const Options& options) {
  std::string out;
  files::append_line(out, std::to_string(options.sysop_level));
  files::append_line(out, options.goodbye.text());
  return out;
}

void read_configuration(files::DoorFiles& files, const std::string& file_name,
                        Configuration& config) {
  std::string bytes;
  {
    files::FileLock consistent = files.lock_shared();
    bytes = files::read_whole_file(files, file_name);
  }
  std::string error;
  if (!parse_configuration(bytes, &config, &error)) files.fatal(file_name + ": " + error);
}

void write_configuration(files::DoorFiles& files, std::string_view file_name,
                         const Configuration& config) {
  files::FileLock held = files.lock_exclusive();
  files::TextFile file(files);
  file.assign(file_name);
  file.create();
  file.write(format_configuration(config));
  file.close();
}

void read_options(files::DoorFiles& files, Options& options) {
  const std::string bytes = files::read_whole_file(files, kOptionsFileName);
  std::string error;
  if (!parse_options(bytes, &options, &error)) files.fatal(error);
}

NewsFile Words<NewsFile>::read(std::string_view text) {
  if (text == "NONE") return NewsFile::none;
  // "none" in any letter case, compared as the door always has: by the
  // letters upper-cased.
  const bool none =
      text.size() == 4 && std::equal(text.begin(), text.end(), "NONE", [](char a, char b) {
        return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
      });
  return none ? NewsFile::none_in_another_case : NewsFile::file;
}

}  // namespace pool::session
