/*
 * Looks through a season's weeks for entries that are probably typing slips and returns a message
 * for each, tied to a week, game and side. One pass over the weeks reports early locks and tallies
 * every team under its upper-cased name, with a list of those names in first-seen order. The check
 * for teams that play once and the pairwise name comparison both read that tally, so they must
 * come after the pass. A last sort puts the warnings in schedule order.
 */
#include "setup/season_warnings.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "files/letter_case.h"
#include "setup/season_dates.h"

namespace pool::setup {

namespace {

// Past so many teams the names are no league a sysop typed in, and the
// pairs of names are too many to compare.
constexpr std::size_t kMostTeamsCompared = 400;

// One team's tally. Week, game and side stay at the first appearance while games grows, and
// warnings about the team are placed there.
struct TeamSeen {
  std::string name;  // as first written
  int games = 0;
  int week = 0;  // where it first plays
  int game = 0;
  int side = 0;
};

std::string without(const std::string& text, bool (*dropped)(unsigned char)) {
  std::string out;
  for (char c : text) {
    if (!dropped(static_cast<unsigned char>(c))) out.push_back(c);
  }
  return out;
}

// Bytes from 0x80 up are kept, so names that differ only in such a byte do not count as differing
// only in punctuation.
bool not_letter_or_digit(unsigned char c) { return std::isalnum(c) == 0 && c < 0x80; }
bool digit(unsigned char c) { return std::isdigit(c) != 0; }

std::string games_text(int games) {
  return std::to_string(games) + (games == 1 ? " game" : " games");
}

}  // namespace

// Edit distance worked out in a single row, where row[j] is the cost of turning the letters of a
// read so far into the first j letters of b. Lengths further apart than limit settle it at once:
// 13 and 7 letters with limit 2 give 3. limit must not be negative, since it is compared as an
// unsigned size.
int letters_apart(const std::string& a, const std::string& b, int limit) {
  const std::size_t difference = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (difference > static_cast<std::size_t>(limit)) return limit + 1;
  std::vector<int> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous row's value at j - 1, which row[j - 1] no longer holds once it is
    // overwritten.
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    int best = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const int above = row[j];
      // row[j] still holds the previous row here (a letter of a left out), row[j - 1] already the
      // new one (a letter of b put in), and diagonal stands for a letter kept or changed.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      best = std::min(best, row[j]);
    }
    // The smallest value in a row never falls from one row to the next, so the result can no
    // longer come back within the limit.
    if (best > limit) return limit + 1;
  }
  return std::min(row[b.size()], limit + 1);
}

std::vector<SeasonWarning> season_warnings(const std::vector<week_files::WeekFile>& weeks,
                                           int first_week) {
  std::vector<SeasonWarning> warnings;
  std::map<std::string, TeamSeen> teams;  // upper-cased name -> where and how often
  std::vector<std::string> order;         // upper-cased names, first seen first
  for (std::size_t w = 0; w < weeks.size(); ++w) {
    const int week = first_week + static_cast<int>(w);
    const week_files::WeekFile& file = weeks[w];
    {
      const int hour = lock_hour(file.lock_time);
      // A negative hour is passed over. Hour 0 is spoken as 12, and game -1 sorts the lock ahead
      // of the week's games.
      if (hour >= 0 && hour < 6) {
        warnings.push_back(
            {week, -1, 0,
             "week " + std::to_string(week) + " locks " + lock_in_words(file.lock_time) +
                 ", between midnight and 6 AM: on the 24-hour clock " + std::to_string(hour) +
                 ":00 is " + std::to_string(hour == 0 ? 12 : hour) + " AM and " +
                 std::to_string(hour + 12) + ":00 is " + std::to_string(hour == 0 ? 12 : hour) +
                 " PM"});
      }
    }
    for (std::size_t g = 0; g < file.games_teams.size(); ++g) {
      const week_files::Matchup& game = file.games_teams[g];
      for (int side = 0; side < 2; ++side) {
        const std::string& name = side == 0 ? game.visitor : game.home;
        const std::string key = files::upper(name);
        // An existing entry is left alone, so the first spelling and place stand however the name
        // is written later.
        auto [seen, added] = teams.try_emplace(key);
        if (added) {
          seen->second = TeamSeen{name, 0, week, static_cast<int>(g), side};
          order.push_back(key);
        }
        ++seen->second.games;
      }
    }
  }
  auto warn_at = [&](const TeamSeen& team, std::string message) {
    warnings.push_back({team.week, team.game, team.side, std::move(message)});
  };

  // A team of one game where most teams play more.
  std::vector<int> counts;
  for (const auto& [key, team] : teams) counts.push_back(team.games);
  std::sort(counts.begin(), counts.end());
  // The upper median, so a few odd teams do not move it: counts 1, 4, 5, 5, 5 give 5. In a
  // one-week season where each team plays once it is 1, and the check is skipped.
  const int most_play = counts.empty() ? 0 : counts[counts.size() / 2];
  if (most_play >= 2) {
    for (const std::string& key : order) {
      const TeamSeen& team = teams[key];
      if (team.games != 1) continue;
      warn_at(team, "\"" + team.name + "\" plays only once in the season, where most teams play " +
                        games_text(most_play) + ": is the name misspelt here?");
    }
  }

  // Two names that are most likely one team.
  if (order.size() <= kMostTeamsCompared) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      for (std::size_t j = i + 1; j < order.size(); ++j) {
        const std::string& a = order[i];
        const std::string& b = order[j];
        std::string apart;
        // Tested before the digits: "4-9ERS" and "49-ERS" are equal without digits too and would
        // otherwise be passed over as numbered teams.
        if (without(a, not_letter_or_digit) == without(b, not_letter_or_digit)) {
          apart = "apart only in punctuation or blanks";
        } else if (without(a, digit) == without(b, digit)) {
          continue;  // numbered teams: "Team 1", "Team 2"
        } else {
          const std::size_t shorter = std::min(a.size(), b.size());
          const int letters = letters_apart(a, b, 2);
          // Short names differ by a letter too easily: "CATS" and "BATS" are reported, "CUB" and
          // "CUBS" are not.
          if (letters == 1 && shorter >= 4) {
            apart = "one letter apart";
          } else if (letters == 2 && shorter >= 6) {
            apart = "two letters apart";
          } else {
            continue;
          }
        }
        // Said where the rarer name (or the later one) plays.
        const TeamSeen& first = teams[a];
        const TeamSeen& second = teams[b];
        const bool second_rarer = second.games <= first.games;
        const TeamSeen& rare = second_rarer ? second : first;
        const TeamSeen& other = second_rarer ? first : second;
        warn_at(rare, "\"" + rare.name + "\" (" + games_text(rare.games) + ") and \"" + other.name +
                          "\" (" + games_text(other.games) + ", first in week " +
                          std::to_string(other.week) + ") are " + apart +
                          ": two names make two teams");
      }
    }
  }
  // Stable, so at one spot the warning of a single game stays ahead of the one about the similar
  // name.
  std::stable_sort(warnings.begin(), warnings.end(),
                   [](const SeasonWarning& x, const SeasonWarning& y) {
                     if (x.week != y.week) return x.week < y.week;
                     if (x.game != y.game) return x.game < y.game;
                     return x.side < y.side;
                   });
  return warnings;
}

}  // namespace pool::setup
