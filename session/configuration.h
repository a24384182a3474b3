#pragma once
// The door's configuration file (24 lines, then a comment block) and
// options.def. Parsing and formatting are pure; the file layer reads and
// rewrites through the file layer.

#include <cstdint>
#include <string>
#include <string_view>

#include "files/door_files.h"
#include "session/configuration_setting.h"

namespace pool::session {

// Line 6 ("Y" lets callers pick next week's games early) and options.def
// line 2 (G logs off on "Y", is refused on "N"), each compared exactly.
enum class YesNo { yes, no, other };
// Line 10: "NONE" (no System News), "none" in another letter case (the
// menu offers the news, and choosing it turns the news off), or a file.
enum class NewsFile { none, none_in_another_case, file };
// Line 11: the players' picks after each run.
enum class ResetPicks { home, null, other };
// Line 12: whether picking is closed.
enum class LockState { locked, unlocked, other };
// Line 14: "NONAME" names nobody; any other text is a caller's name.
enum class RemoteSysop { nobody, named };

template <>
struct Words<YesNo> {
  static constexpr std::pair<YesNo, std::string_view> spellings[] = {{YesNo::yes, "Y"},
                                                                     {YesNo::no, "N"}};
  static constexpr YesNo other = YesNo::other;
};
template <>
struct Words<NewsFile> {
  static constexpr std::pair<NewsFile, std::string_view> spellings[] = {{NewsFile::none, "NONE"}};
  static NewsFile read(std::string_view text);
};
template <>
struct Words<ResetPicks> {
  static constexpr std::pair<ResetPicks, std::string_view> spellings[] = {
      {ResetPicks::home, "HOME"}, {ResetPicks::null, "NULL"}};
  static constexpr ResetPicks other = ResetPicks::other;
};
template <>
struct Words<LockState> {
  static constexpr std::pair<LockState, std::string_view> spellings[] = {
      {LockState::locked, "LOCKED"}, {LockState::unlocked, "UNLOCKED"}};
  static constexpr LockState other = LockState::other;
};
template <>
struct Words<RemoteSysop> {
  static constexpr std::pair<RemoteSysop, std::string_view> spellings[] = {
      {RemoteSysop::nobody, "NONAME"}};
  static constexpr RemoteSysop other = RemoteSysop::named;
};

// The 24 lines as held in memory; the comment gives each one's line number
// and the length a text line keeps when read.
struct Configuration {
  std::string door_driver;            // 1  (255) HANDSHAKE, BIOS, INTERRUPT, PCBTRAP; carried
  std::int32_t kept_number = 0;       // 2  a number kept as it is
  std::string bbs_name;               // 3  (21) empty stops the door
  std::string welcome_screen;         // 4  display file, ANSI callers
  std::string closing_screen;         // 5  display file, every caller
  Setting<YesNo> early_picking;       // 6  "Y" allows next week's picks
  std::string scores_bulletin;        // 7  path
  std::string cash_bulletin;          // 8  path
  std::string winners_bulletin;       // 9  path
  Setting<NewsFile> news_bulletin;    // 10 path or "NONE"
  Setting<ResetPicks> reset_picks;    // 11 "HOME" or "NULL"
  Setting<LockState> lock_state;      // 12 "LOCKED" or "UNLOCKED"
  std::string sysop_name;             // 13
  Setting<RemoteSysop> remote_sysop;  // 14 (25) or "NONAME"
  std::int16_t bonus_points = 0;      // 15
  std::int16_t min_games = 0;         // 16 games for a winning percentage
  std::int16_t current_week = 0;      // 17 0 starts a season
  std::int16_t games_this_week = 0;   // 18 0..14
  std::int16_t cycle_days = 0;        // 19 0 manual, else Auto-Magic every n days
  std::string season_start;           // 20 (255) week the season starts at
  std::string pool_type;              // 21 (20)
  std::string lock_time;              // 22 (8) YYMMDDHH
  std::string visit_stamp;            // 23 (8) YYMMDDHH of this visit
  std::string lock_text;              // 24 the lock as text for callers

  // Line 6 read: exactly "Y" lets callers pick next week's games.
  bool allows_early_picking() const { return early_picking.is(YesNo::yes); }

  bool operator==(const Configuration&) const = default;
};

// What the G command does, by options.def line 2.
enum class GoodbyeRule { log_off, refused, nothing };

// The sysop level options.def may hold (boards give 0 to 255; a 16-bit
// field holds the rest).
inline constexpr std::int32_t kLowestSysopLevel = 1;
inline constexpr std::int32_t kHighestSysopLevel = 32767;

struct Options {
  std::int16_t sysop_level = 0;  // lowest security level with sysop rights
  Setting<YesNo> goodbye;        // "Y" log off, "N" refused, else nothing

  // Line 2 read, compared exactly.
  GoodbyeRule goodbye_rule() const {
    return goodbye.is(YesNo::yes)  ? GoodbyeRule::log_off
           : goodbye.is(YesNo::no) ? GoodbyeRule::refused
                                   : GoodbyeRule::nothing;
  }

  bool operator==(const Options&) const = default;
};

// Reads the first 24 lines; later lines are ignored. false when the file
// ends before its 24th line, a number line is empty or its first word is
// not a decimal integer, one of lines 15 to 19 holds a number outside what
// it can mean (the bonus 0 to 100, the games for a percentage 0 to 32767,
// the week 0 to 999, the games 0 to 14, the cycle 0 to 365 days), or line 22
// is neither a date and hour YYMMDDHH nor "00000000"; *error then names the
// (first such) line and what it holds as written.
bool parse_configuration(std::string_view bytes, Configuration* config, std::string* error);
// The 53-line form: the 24 values, an empty line, the comment block.
std::string format_configuration(const Configuration& config);
// What a new door directory starts from before the sysop's answers (the
// board, the sysop, the kind of pool, the cycle): the usual screen and
// bulletin names, picking open and early picking allowed, picks reset to
// HOME, 3 bonus points, 1 game for a percentage, an empty season that starts
// at week 1 on the first visit, no lock time.
Configuration default_configuration();
// false when line 1 (the sysop level) is missing, empty or not a number,
// when the level is outside kLowestSysopLevel..kHighestSysopLevel, and when
// the file is cut short: line 1 without its line end, or no line 2.
bool parse_options(std::string_view bytes, Options* options, std::string* error);
// The two lines, each with CR LF.
std::string format_options(const Options& options);

// On the door's files: missing files and bad numbers end the program through
// the file layer's fatal path. file_name is the configuration file's name
// (the door's first command-line argument).
void read_configuration(files::DoorFiles& files, const std::string& file_name,
                        Configuration& config);
// Rewrites file_name whole (a temporary file renamed over it, so a failure
// never leaves half a file).
void write_configuration(files::DoorFiles& files, std::string_view file_name,
                         const Configuration& config);
void read_options(files::DoorFiles& files, Options& options);

}  // namespace pool::session
