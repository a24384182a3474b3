#pragma once
// What in a season's weeks is most likely a slip of the keyboard, though the
// door would play it: a team that plays once in a season where the others
// play more (a name misspelt once becomes a team of its own), two names one
// or two letters apart or apart only in punctuation, and a lock between
// midnight and 6 AM (1:00 written for 1 PM is 1 AM on the 24-hour clock).
// The same warnings for a CSV schedule and for the week files of a door
// directory; each caller names its own file and line.

#include <string>
#include <vector>

#include "week_files/week_file.h"

namespace pool::setup {

struct SeasonWarning {
  int week = 0;   // the week of the season (first_week on)
  int game = -1;  // 0-based game of that week; -1: the week's lock
  int side = 0;   // 0 the visitor, 1 the home team
  std::string message;
};

// Pure. weeks[0] is week first_week, the others follow it (a door
// directory's weeks still to come; the weeks already played are past help).
std::vector<SeasonWarning> season_warnings(const std::vector<week_files::WeekFile>& weeks,
                                           int first_week = 1);

// Edits (a letter put in, left out or changed) that turn one upper-cased
// name into the other, counted up to limit + 1.
int letters_apart(const std::string& a, const std::string& b, int limit);

}  // namespace pool::setup
