#pragma once
// The lock dates of a season in words, and a season moved in time: the
// week files keep a lock as "YYMMDDHH", which a sysop reads as
// "Sunday, Jan 31 at 1:00 AM".

#include <chrono>
#include <string>
#include <string_view>

#include "setup/schedule_csv.h"

namespace pool::setup {

// "Sunday, Jan 31 at 1:00 AM", or with the year "Sunday, Jan 31, 2027 at
// 1:00 AM"; "" when stamp is no date and hour YYMMDDHH.
std::string lock_in_words(std::string_view stamp, bool with_year = false);

// The hour of a lock (0 to 23); -1 when stamp is no date and hour.
int lock_hour(std::string_view stamp);

// The whole season moved by whole weeks, so that each lock keeps its day of
// the week and its hour, and week 1 locks on the first such day at least
// three days after today: a season laid out from next week on. The lock
// texts of the moved weeks are made anew from their dates. Every lock of
// the season must be a date and hour YYMMDDHH, and the season must not
// run past 2099; false (and the season untouched) otherwise.
bool move_season_to_next_week(Season* season, std::chrono::year_month_day today);

}  // namespace pool::setup
