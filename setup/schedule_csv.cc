/*
 * Turns a season's schedule from CSV text into week files and a team list, or into a list of
 * faults by line. The first pass takes each line through the field splitter, the code page
 * conversion and the lock parser, and keeps the faultless ones as game records. The second groups
 * those by week and checks what no single line can show: missing weeks, one lock for a week, teams
 * playing twice, spellings, and locks that rise. A line with a fault of its own skips the second
 * pass, yet its week still counts as named. The caller's season is filled only when both passes
 * found nothing.
 */
#include "setup/schedule_csv.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <utility>

#include "files/digits.h"
#include "files/letter_case.h"
#include "files/trim.h"
#include "files/two_digits.h"
#include "services/charset.h"
#include "setup/season_dates.h"

namespace pool::setup {

namespace {

using files::all_digits;

// Indexed by weekday::c_encoding(), which counts from Sunday as 0, so the order matters.
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
// Indexed by the month less one.
constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

using files::upper;

// Neither a non-digit nor an overflow is noticed here, so callers check the digits and the length
// first. Empty text gives 0.
int digits_value(std::string_view text) {
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

// Text in UTF-8 as code page 437; nothing when it is not UTF-8 or holds a
// character code page 437 lacks. Plain ASCII comes back as it is.
std::optional<std::string> as_cp437(std::string_view text) {
  std::string out;
  services::Utf8KeyDecoder decoder;
  // Bytes fed to the decoder that have not yet made a character. For the two bytes C3 A9 the first
  // raises it to 1, the second completes the character, and one byte is put out.
  std::size_t pending = 0;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // A sequence broken off by a byte that does not continue it.
    if (pending > 0 && (byte < 0x80 || byte >= 0xC0)) return std::nullopt;
    const std::optional<unsigned char> decoded = decoder.feed(byte);
    if (!decoded) {
      ++pending;
      // A UTF-8 sequence has at most four bytes, so a fourth one that still completes nothing is
      // no UTF-8.
      if (pending > 3) return std::nullopt;
      continue;
    }
    // A '?' that was not typed is a character the code page lacks.
    if (*decoded == '?' && byte != '?') return std::nullopt;
    // A byte from 0x80 up that makes a character with nothing before it is not UTF-8, where such
    // bytes come only in sequences.
    if (pending == 0 && byte >= 0x80) return std::nullopt;
    pending = 0;
    out.push_back(static_cast<char>(*decoded));
  }
  // The text ended in the middle of a sequence.
  if (pending != 0) return std::nullopt;
  return out;
}

// A CR or a Ctrl-Z inside a value: the door's text reader ends the line
// (or the whole file) there, so the week file or teams.all would read back
// as other teams and locks.
bool cuts_its_line(std::string_view text) {
  return text.find_first_of("\r\x1a") != std::string_view::npos;
}

// One line of the CSV that passed its own checks. The stamp is YYMMDDHH; the text is the lock in
// words, either the line's own or the one lock_stamp makes. The line number is kept for faults
// found later, when weeks are compared.
struct GameLine {
  int line = 0;
  int week = 0;
  std::string visitor;
  std::string home;
  std::string stamp;
  std::string text;
};

}  // namespace

bool split_csv_line(std::string_view line, std::vector<std::string>* fields) {
  fields->clear();
  std::size_t at = 0;
  while (true) {
    // Blanks before an opening quote are passed over.
    std::size_t start = at;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    std::string field;
    if (start < line.size() && line[start] == '"') {
      std::size_t i = start + 1;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field.push_back('"');
            i += 2;
            continue;
          }
          closed = true;
          ++i;
          break;
        }
        field.push_back(line[i++]);
      }
      if (!closed) return false;
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      // After the closing quote only blanks may stand before the comma or the end.
      if (i < line.size() && line[i] != ',') return false;
      fields->push_back(std::move(field));
      if (i >= line.size()) return true;
      at = i + 1;
    } else {
      const std::size_t comma = line.find(',', at);
      const std::string_view raw =
          line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
      // A quote after other text, as in A"B, is refused rather than taken as a character.
      if (raw.find('"') != std::string_view::npos) return false;
      fields->push_back(std::string(files::trim_blanks(raw)));
      if (comma == std::string_view::npos) return true;
      at = comma + 1;
    }
  }
}

// Makes the door's stamp and its wording from a date and an hour: 2024-09-05 and 13:00 give
// 24090513 and "Thursday, Sep 5 at 1:00 PM". On an error, stamp and text are left as they were.
files::Status lock_stamp(std::string_view date, std::string_view time, std::string* stamp,
                         std::string* text) {
  using files::Status;
  using namespace std::chrono;
  // The length is tested first, which makes the indexes after it valid. It also refuses 2024-9-5,
  // since month and day need two digits.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-' || !all_digits(date.substr(0, 4)) ||
      !all_digits(date.substr(5, 2)) || !all_digits(date.substr(8, 2))) {
    return Status::error("the lock date \"" + std::string(date) +
                         "\" is not a date: YYYY-MM-DD belongs there");
  }
  const int y = digits_value(date.substr(0, 4));
  const int m = digits_value(date.substr(5, 2));
  const int d = digits_value(date.substr(8, 2));
  const year_month_day day{year{y}, month{static_cast<unsigned>(m)},
                           std::chrono::day{static_cast<unsigned>(d)}};
  // Turns down what has the right shape but no place in the calendar, such as month 13 or February
  // 30.
  if (!day.ok()) {
    return Status::error("the lock date \"" + std::string(date) +
                         "\" is not a date of the calendar");
  }
  // The door keeps a two-digit year and compares stamps as numbers.
  if (y < 2000 || y > 2099) {
    return Status::error(
        "the lock date \"" + std::string(date) +
        "\" is outside 2000 to 2099, the years the door's YYMMDDHH can tell apart");
  }
  // The hour may have one digit, as in 9:00, but the minutes need two. Without a colon, hours is
  // the whole text and the test below refuses it.
  const std::size_t colon = time.find(':');
  const std::string_view hours = time.substr(0, colon);
  const std::string_view minutes =
      colon == std::string_view::npos ? std::string_view{} : time.substr(colon + 1);
  if (colon == std::string_view::npos || hours.empty() || hours.size() > 2 || !all_digits(hours) ||
      minutes.size() != 2 || !all_digits(minutes) || digits_value(hours) > 23 ||
      digits_value(minutes) > 59) {
    return Status::error("the lock time \"" + std::string(time) +
                         "\" is not a time: HH:MM belongs there");
  }
  if (digits_value(minutes) != 0) {
    return Status::error("the lock time \"" + std::string(time) +
                         "\" is not on the hour: the door locks at the start of an hour (HH:00)");
  }
  const int hour = digits_value(hours);
  *stamp = files::two_digits(y % 100) + files::two_digits(m) + files::two_digits(d) +
           files::two_digits(hour);
  const weekday wd{sys_days{day}};
  // Hour 0 becomes 12 AM and hour 12 becomes 12 PM; 13 becomes 1 PM.
  const int twelve = hour % 12 == 0 ? 12 : hour % 12;
  *text = std::string(kDayNames[wd.c_encoding()]) + ", " + std::string(kMonthNames[m - 1]) + " " +
          std::to_string(d) + " at " + std::to_string(twelve) + ":00 " + (hour < 12 ? "AM" : "PM");
  return {};
}

// Goes on after a faulty game line so that one call tells as many faults as it can; only a bad
// header ends the reading early. On false, errors holds at least one fault, in line order, and
// season is empty.
bool parse_schedule(std::string_view csv, Season* season, std::vector<ScheduleError>* errors) {
  errors->clear();
  *season = Season{};
  auto fail = [&](int line, std::string message) {
    errors->push_back(ScheduleError{line, std::move(message)});
  };
  if (csv.starts_with("\xEF\xBB\xBF")) csv.remove_prefix(3);  // a spreadsheet's byte order mark

  // The header names the columns.
  std::map<std::string, std::size_t> column;
  std::vector<GameLine> games;
  // Being ordered, its last key is the number of weeks in the season.
  std::map<int, int> weeks_named;  // week -> the first line naming it, good or not
  int line_number = 0;
  bool header_seen = false;
  std::vector<std::string> fields;
  while (!csv.empty()) {
    const std::size_t end = csv.find('\n');
    std::string_view line = csv.substr(0, end);
    csv.remove_prefix(end == std::string_view::npos ? csv.size() : end + 1);
    // Blank lines are counted too, so the numbers in the faults match the file.
    ++line_number;
    // Only the carriage return of the line end goes; one inside a team name or lock text stays and
    // is refused by cuts_its_line.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (files::trim_blanks(line).empty()) continue;
    if (!split_csv_line(line, &fields)) {
      fail(line_number, "a quoted field is not closed, or a quote stands inside a field");
      // Without a header no column is known, so nothing after it could be read.
      if (!header_seen) return false;
      continue;
    }
    if (!header_seen) {
      header_seen = true;
      for (std::size_t i = 0; i < fields.size(); ++i) {
        // "Lock Date" and "lock-date" both become LOCK_DATE. The columns may come in any order,
        // unknown ones are ignored, and of two with the same name the later one counts.
        std::string name = upper(files::trim_blanks(fields[i]));
        for (char& c : name) {
          if (c == ' ' || c == '-') c = '_';
        }
        column[name] = i;
      }
      for (const char* needed : {"WEEK", "VISITOR", "HOME", "LOCK_DATE", "LOCK_TIME"}) {
        if (!column.contains(needed)) {
          fail(line_number,
               std::string("the header has no column ") + needed +
                   ": it names week, visitor, home, lock_date, lock_time (and lock_text)");
        }
      }
      if (!errors->empty()) return false;
      continue;
    }
    // A column the header lacks, or one past the end of a short line, reads as empty, and the
    // checks below then tell of it.
    auto field = [&](const char* name) -> std::string {
      const auto found = column.find(name);
      if (found == column.end() || found->second >= fields.size()) return "";
      return fields[found->second];
    };
    // Every fault of the line is told; a line with one takes no further part.
    const std::size_t faults_before = errors->size();
    GameLine game;
    game.line = line_number;
    const std::string week(files::trim_blanks(field("WEEK")));
    if (!all_digits(week) || week.size() > 3 || digits_value(week) < 1) {
      fail(line_number, "the week \"" + week + "\" is not a week number (1 on)");
    } else {
      game.week = digits_value(week);
      // Noted even if the rest of the line is faulty, or the week would also be told as having no
      // games. The first line that names the week stays.
      weeks_named.try_emplace(game.week, line_number);
    }
    for (auto [name, target] : {std::pair{"VISITOR", &game.visitor}, {"HOME", &game.home}}) {
      // From here on the name is in code page 437, one byte a character, so the size tested below
      // is the length in characters. The messages show the name as it was typed.
      const std::optional<std::string> team = as_cp437(files::trim_blanks(field(name)));
      const std::string shown(files::trim_blanks(field(name)));
      const std::string role = name == std::string_view("VISITOR") ? "visitor" : "home team";
      if (!team) {
        fail(line_number,
             "the " + role + " \"" + shown + "\" holds characters that code page 437 lacks");
      } else if (team->empty()) {
        fail(line_number, "the " + role + " is missing");
      } else if (cuts_its_line(*team)) {
        fail(line_number, "the " + role +
                              " holds a carriage return or Ctrl-Z, which would cut its line in "
                              "the week file");
      } else if (team->size() > kMostTeamNameChars) {
        fail(line_number, "the " + role + " \"" + shown + "\" has " + std::to_string(team->size()) +
                              " characters; at most " + std::to_string(kMostTeamNameChars) +
                              " belong there (a longer name splits into two team records)");
      } else {
        *target = *team;
      }
    }
    // A faulty name leaves its target empty, so without the first test two faulty names would look
    // like a team playing itself.
    if (!game.visitor.empty() && upper(game.visitor) == upper(game.home)) {
      fail(line_number, "\"" + game.visitor + "\" plays itself");
    }
    // Sets the default wording along with the stamp; a lock text of the line's own replaces it
    // below.
    if (const files::Status stamped =
            lock_stamp(files::trim_blanks(field("LOCK_DATE")),
                       files::trim_blanks(field("LOCK_TIME")), &game.stamp, &game.text);
        !stamped.ok()) {
      fail(line_number, stamped.message());
    }
    const std::string own_text(files::trim_blanks(field("LOCK_TEXT")));
    if (!own_text.empty()) {
      const std::optional<std::string> text = as_cp437(own_text);
      if (!text) {
        fail(line_number, "the lock text holds characters that code page 437 lacks");
      } else if (cuts_its_line(*text)) {
        fail(line_number,
             "the lock text holds a carriage return or Ctrl-Z, which would cut its line in the "
             "week file");
      } else {
        game.text = *text;
      }
    }
    // Only a line that added no fault of its own goes on to the checks between lines.
    if (errors->size() == faults_before) games.push_back(std::move(game));
  }
  if (!header_seen) {
    fail(0, "the schedule is empty: a header line and game lines belong");
    return false;
  }
  if (weeks_named.empty() && errors->empty()) {
    fail(line_number, "the schedule has a header but no games");
    return false;
  }
  // No line gave a usable week number, and each of those faults is already told.
  if (weeks_named.empty()) return false;

  // Weeks 1 to the last, each with its games in the order of the file.
  const int last_week = weeks_named.rbegin()->first;
  std::vector<std::vector<const GameLine*>> by_week(static_cast<std::size_t>(last_week));
  // These pointers lead into games, which must not grow or be moved from here on.
  for (const GameLine& game : games) by_week[game.week - 1].push_back(&game);

  // Weeks no line names, each run of them told once, at the first line of
  // the next week named.
  for (int week = 1; week <= last_week; ++week) {
    if (weeks_named.contains(week)) continue;
    // With weeks 1, 2 and 6 named, week 3 finds 5 as the last missing, and "weeks 3 to 5" is told
    // at the line of week 6. The search always ends, as the last week is a named one. Setting week
    // to 5 afterwards makes the loop go on at 6.
    int last_missing = week;
    while (!weeks_named.contains(last_missing + 1)) ++last_missing;
    const int next_line = weeks_named.at(last_missing + 1);
    fail(next_line, (week == last_missing ? "week " + std::to_string(week) + " has no games"
                                          : "weeks " + std::to_string(week) + " to " +
                                                std::to_string(last_missing) + " have no games") +
                        ": every week from 1 to " + std::to_string(last_week) + " needs its games");
    week = last_missing;
  }

  Season built;
  // Kept over the whole season, while playing below starts afresh each week.
  std::map<std::string, std::pair<std::string, int>> spelling;  // upper-cased -> first spelling
  const GameLine* previous_lock = nullptr;
  int previous_week = 0;
  for (int week = 1; week <= last_week; ++week) {
    const std::vector<const GameLine*>& lines = by_week[week - 1];
    week_files::WeekFile file;
    std::vector<int> game_lines;
    std::map<std::string, int> playing;  // upper-cased team -> CSV line
    for (const GameLine* game : lines) {
      // Equality holds just once, at the first game too many, so a week far over the limit is told
      // of once.
      if (game_lines.size() == kMostGamesInWeek) {
        fail(game->line, "week " + std::to_string(week) + " has more than " +
                             std::to_string(kMostGamesInWeek) + " games");
      }
      // The wording counts as well as the stamp: if one game has a lock text of its own and
      // another falls back on the default, they differ even at the same hour.
      if (game->stamp != lines.front()->stamp || game->text != lines.front()->text) {
        fail(game->line, "week " + std::to_string(week) + " locks differently here than on line " +
                             std::to_string(lines.front()->line) +
                             ": every game of a week has the week's one lock");
      }
      for (const std::string* team : {&game->visitor, &game->home}) {
        const std::string key = upper(*team);
        // Capitals do not make another team here. The first line a team plays on is the one kept
        // for the message.
        if (const auto seen = playing.find(key); seen != playing.end()) {
          fail(game->line, "\"" + *team + "\" plays twice in week " + std::to_string(week) +
                               " (also on line " + std::to_string(seen->second) + ")");
        } else {
          playing[key] = game->line;
        }
        if (const auto known = spelling.find(key); known == spelling.end()) {
          spelling[key] = {*team, game->line};
          // Teams are listed in the order they first appear, in the spelling used there.
          built.teams.push_back(*team);
        } else if (known->second.first != *team) {
          fail(game->line, "\"" + *team + "\" is spelled \"" + known->second.first + "\" on line " +
                               std::to_string(known->second.second) +
                               ": one spelling makes one team record");
        }
      }
      file.games_teams.push_back({game->visitor, game->home});
      game_lines.push_back(game->line);
    }
    // An empty week still takes its place, so that the entry at index 0 is week 1 and so on. It
    // comes only with a fault already told, and the next week is then compared with the last one
    // that had games.
    if (lines.empty()) {
      built.weeks.emplace_back();
      built.game_lines.emplace_back();
      continue;
    }
    // Comparing as text gives the order of time, since stamps are eight digits long and their
    // years lie in one century: 24123123 comes before 25010100. An equal stamp is refused too.
    if (previous_lock && lines.front()->stamp <= previous_lock->stamp) {
      fail(lines.front()->line,
           "week " + std::to_string(week) + " locks " + lock_in_words(lines.front()->stamp, true) +
               ", not after week " + std::to_string(previous_week) + " (" +
               lock_in_words(previous_lock->stamp, true) + ", line " +
               std::to_string(previous_lock->line) + "): lock dates go up week by week");
    }
    previous_lock = lines.front();
    previous_week = week;
    file.games = static_cast<std::int16_t>(file.games_teams.size());
    file.lock_time = lines.front()->stamp;
    file.lock_text = lines.front()->text;
    built.weeks.push_back(std::move(file));
    built.game_lines.push_back(std::move(game_lines));
  }
  if (!errors->empty()) {
    // Faults of the second pass were added after those of the first, so sorting brings both into
    // file order. Being stable, it keeps the faults of one line in the order they were found.
    std::stable_sort(
        errors->begin(), errors->end(),
        [](const ScheduleError& a, const ScheduleError& b) { return a.line < b.line; });
    return false;
  }
  *season = std::move(built);
  return true;
}

// Gives only the fault that stands first in the file. Taking the front is sound because a false
// return comes with at least one error; on true, error is not touched.
bool parse_schedule(std::string_view csv, Season* season, ScheduleError* error) {
  std::vector<ScheduleError> errors;
  if (parse_schedule(csv, season, &errors)) return true;
  *error = errors.front();
  return false;
}

}  // namespace pool::setup
