#pragma once
// The week file "WEEK" + number, written by the sysop's schedule tool: the
// number of games, the lock date-time YYMMDDHH, the lock as text for callers,
// then the visitor and the home team of every game, one name a line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/status.h"

namespace pool::week_files {

struct Matchup {
  std::string visitor;
  std::string home;

  bool operator==(const Matchup&) const = default;
};

struct WeekFile {
  std::int16_t games = 0;            // line 1: configuration line 18
  std::string lock_time;             // line 2, first 8 characters: configuration line 22
  std::string lock_text;             // line 3: configuration line 24
  std::vector<Matchup> games_teams;  // lines 4 on, visitor then home, schedule order

  bool operator==(const WeekFile&) const = default;
};

// How much of the file a reader takes. The three readers of the door keep
// different lengths of a team name and stop at different places.
struct WeekFileReading {
  std::size_t team_name_chars = 25;  // the rest of a longer name line is dropped
  // true: exactly 2 x games team lines; false: every team line up to the
  // end of the file (an odd last name becomes a game without a home team).
  // Either way the file must hold at least 2 x games team lines.
  bool two_lines_per_game = true;
  // false: the three header lines are passed over unread (games 0, empty
  // lock texts), so a bad first line is no error.
  bool header_read = true;
  // true: a count above 14 on line 1 reads as 14 games instead of an error.
  bool games_capped = false;
  // true: fewer than 1 game on line 1 is an error (a week loaded for
  // scoring); false: it reads as a week without games.
  bool games_required = true;
};

inline constexpr WeekFileReading kNextWeekLoad{25, true, true};      // processing run
inline constexpr WeekFileReading kSeasonResetLoad{14, false, true};  // season reset
// Next week's picks ask exactly the games the file announces, at most 14:
// a pair after them (or an empty line at the end) is no game to wager on.
inline constexpr WeekFileReading kNextWeekPicks{13, true, true, true, false};

// Pure. An error naming the line when line 1 is to be read and is not a
// decimal number or is not 1 to 14 games (more than 14 unless capped), or
// when the file has fewer team lines than 2 x games. A number that does not
// fit 16 bits keeps its low 16 bits, as every 16-bit number line. An empty
// text reads as 0 games, which is an error when line 1 is read.
files::Status parse_week_file(std::string_view bytes, const WeekFileReading& reading,
                              WeekFile* week);

// The file as the schedule tool writes it: the three header lines, then
// the two names of every game; CR LF after each line.
std::string format_week_file(const WeekFile& week);

}  // namespace pool::week_files
