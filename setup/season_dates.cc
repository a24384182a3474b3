/*
 * Reads YYMMDDHH lock stamps as a calendar day and an hour, puts them in words, and shifts a whole
 * season by whole weeks. Stamps are checked and taken apart by one helper, then handed back as
 * date and time texts to lock_stamp, so the wording and the range of years are decided there
 * alone. A move makes every new lock before it writes the first, so a failure on a late week
 * leaves the season as it was.
 */
#include "setup/season_dates.h"

#include <optional>
#include <vector>

#include "files/digits.h"
#include "files/two_digits.h"

namespace pool::setup {

namespace {

using namespace std::chrono;

struct LockAt {
  sys_days day;
  int hour = 0;
};

// Reads two digits at each of the offsets 0, 2, 4 and 6: "27013113" is 2027, month 1, day 31, hour
// 13. The size and digit check must come first, since number() indexes without looking. day.ok()
// turns away month 00 and Feb 29 of 2027.
std::optional<LockAt> lock_at(std::string_view stamp) {
  if (stamp.size() != 8 || !files::all_digits(stamp)) return std::nullopt;
  auto number = [&](std::size_t at) { return (stamp[at] - '0') * 10 + (stamp[at + 1] - '0'); };
  const year_month_day day{year{2000 + number(0)}, month{static_cast<unsigned>(number(2))},
                           std::chrono::day{static_cast<unsigned>(number(4))}};
  if (!day.ok() || number(6) > 23) return std::nullopt;
  return LockAt{sys_days{day}, number(6)};
}

// "YYYY-MM-DD" and "HH:00" of a lock, as a schedule gives them.
std::string date_text(sys_days day) {
  const year_month_day date{day};
  return std::to_string(static_cast<int>(date.year())) + "-" +
         files::two_digits(static_cast<int>(static_cast<unsigned>(date.month()))) + "-" +
         files::two_digits(static_cast<int>(static_cast<unsigned>(date.day())));
}

}  // namespace

std::string lock_in_words(std::string_view stamp, bool with_year) {
  const std::optional<LockAt> lock = lock_at(stamp);
  if (!lock) return "";
  std::string made_stamp, text;
  if (!lock_stamp(date_text(lock->day), files::two_digits(static_cast<int>(lock->hour)) + ":00",
                  &made_stamp, &text)
           .ok()) {
    return "";
  }
  if (with_year) {
    // Relies on lock_stamp putting " at " before the hour; the year goes in just ahead of it.
    const std::size_t at = text.find(" at ");
    text.insert(at, ", " + std::to_string(static_cast<int>(year_month_day{lock->day}.year())));
  }
  return text;
}

int lock_hour(std::string_view stamp) {
  const std::optional<LockAt> lock = lock_at(stamp);
  return lock ? lock->hour : -1;
}

bool move_season_to_next_week(Season* season, year_month_day today) {
  if (season->weeks.empty() || !today.ok()) return false;
  std::vector<LockAt> locks;
  for (const week_files::WeekFile& week : season->weeks) {
    const std::optional<LockAt> lock = lock_at(week.lock_time);
    if (!lock) return false;
    locks.push_back(*lock);
  }
  // Whole weeks from week 1's lock to the first day at least three days
  // from today that falls on the same day of the week.
  const sys_days earliest = sys_days{today} + days{3};
  const long behind = (earliest - locks.front().day).count();
  // Rounds up to whole weeks in both directions, so week 1 does not land before earliest. 115 days
  // behind gives 121 / 7 = 17 weeks forward; 192 days ahead gives 192 / 7 = 27 weeks back.
  const long weeks_moved = behind >= 0 ? (behind + 6) / 7 : -((-behind) / 7);
  const days moved{7 * weeks_moved};
  std::vector<std::pair<std::string, std::string>> made;
  for (const LockAt& lock : locks) {
    std::string stamp, text;
    if (!lock_stamp(date_text(lock.day + moved),
                    files::two_digits(static_cast<int>(lock.hour)) + ":00", &stamp, &text)
             .ok()) {
      return false;
    }
    made.emplace_back(std::move(stamp), std::move(text));
  }
  // Returns before the texts are replaced, so a season already in place keeps the lock texts its
  // sysop wrote.
  if (weeks_moved == 0) return true;
  for (std::size_t i = 0; i < made.size(); ++i) {
    season->weeks[i].lock_time = made[i].first;
    season->weeks[i].lock_text = made[i].second;
  }
  return true;
}

}  // namespace pool::setup
