#pragma once
// A season's schedule as a sysop keeps it in a spreadsheet: a CSV file with
// a header line and one line per game. Columns, named in the header in any
// order and letter case:
//
//   week       the week number, 1 on; every week from 1 to the last has games
//   visitor    the visiting team, at most 13 characters
//   home       the home team, at most 13 characters
//   lock_date  the day picking locks, YYYY-MM-DD (years 2000 to 2099)
//   lock_time  the hour picking locks, HH:MM on the 24-hour clock, minutes 00
//   lock_text  (optional) the lock as callers read it; without it, or when
//              empty, "Sunday, Sep 13 at 1:00 PM" is made from the date
//
// Fields may be quoted ("New York, NY"; "" is a quote inside quotes).
// Every game line of a week gives the same lock; each week locks later than
// the week before. Blank lines are passed over. UTF-8 text is turned into
// code page 437, the door's own character set.

#include <string>
#include <string_view>
#include <vector>

#include "files/status.h"
#include "week_files/week_file.h"

namespace pool::setup {

inline constexpr std::size_t kMostTeamNameChars = 13;
inline constexpr std::size_t kMostGamesInWeek = 14;

struct Season {
  std::vector<week_files::WeekFile> weeks;  // weeks[0] is WEEK1
  std::vector<std::string> teams;           // teams.all: first seen first
  // The CSV line of every game: game_lines[w][g] for game g of weeks[w].
  std::vector<std::vector<int>> game_lines;
};

struct ScheduleError {
  int line = 0;  // the CSV line (1 is the header); 0 for the file as a whole
  std::string message;
};

// Pure. false and *errors (every fault found, in the order of their lines)
// when the schedule would not make a season the door can play; the season
// is then left empty.
bool parse_schedule(std::string_view csv, Season* season, std::vector<ScheduleError>* errors);
// The same, with the fault of the first line that has one.
bool parse_schedule(std::string_view csv, Season* season, ScheduleError* error);

// One CSV line split into fields. false when a quoted field is not closed
// or a quote stands in the middle of an unquoted field.
bool split_csv_line(std::string_view line, std::vector<std::string>* fields);

// "YYYY-MM-DD" and "HH:MM" (minutes 00) as the door's "YYMMDDHH" and the
// text callers read. An error saying what belongs there when either is no
// date or time the door can lock at.
files::Status lock_stamp(std::string_view date, std::string_view time, std::string* stamp,
                         std::string* text);

}  // namespace pool::setup
