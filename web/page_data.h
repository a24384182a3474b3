#pragma once
// What the board's web page and its JSON show, gathered from the door's
// files: the points and money rankings as the bulletins have them, this
// week's games and their lock, every player's picks once picking is locked
// (with the share of players on each side of each game), last week's
// results and winner, the season's points of the top ten week by week from
// the season ledger, and the hall of fame. Every text is UTF-8. Pure: the
// files' bytes come in PageSources.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bulletins/bulletin_text.h"
#include "players/player_record.h"
#include "session/configuration.h"

namespace pool::web {

// What the grid takes of a player's record in pool.vpm.
struct RecordPicks {
  std::string name;
  std::string picks;  // the first letter of each of the 14 picks, " " for none
  std::int16_t total_guess = 0;
  std::int16_t home_guess = 0;
};
// Every whole record of pool.vpm's bytes (a torn last record is none),
// read where it lies.
std::vector<RecordPicks> records_of_pool(std::string& bytes);

// The bytes of the door's files the page is made of ("" for a missing
// file); records: pool.vpm's records, read only when picking is locked;
// rankings: the standings as the bulletins read them, when this run has
// them already (the bulletins are then not read again).
struct PageSources {
  session::Configuration configuration;
  std::string scores_bulletin;  // configuration line 7
  std::string cash_bulletin;    // line 8
  std::string teams;            // teams.vpm
  std::vector<std::string> roster;
  std::vector<RecordPicks> records;
  const bulletins::Rankings* rankings = nullptr;
  bool last_week_known = false;            // lastweek.vpm exists
  std::string last_winner;                 // lastweek.vpm
  std::string last_sentences;              // last.vpm
  std::string last_points;                 // points.vpm
  std::string ledger;                      // ledger.csv
  std::string ledger_name = "ledger.csv";  // as found on the disk
  std::string hall_points;                 // hofpts.vpm
  std::string hall_cash;                   // hofcash.vpm
};

// A ranking's cell: the text the bulletin shows, blanks dropped, and its
// value when it is a whole number ("$ 1190" counts as 1190).
struct Figure {
  std::string text;
  std::optional<std::int64_t> number;
};

struct PointsRow {
  std::string name;
  Figure games;
  std::string percent;  // "33.33" (without the "%")
  Figure week;
  Figure total;
};

struct CashRow {
  std::string name;
  Figure games;
  std::string percent;
  Figure won;
  Figure lost;
  Figure money;
};

struct Game {
  char letter = 'A';
  std::string visitor;
  std::string visitor_record;
  std::string home;
  std::string home_record;
  // After the lock: players picking the visitor, the home team, a tie.
  int visitor_picks = 0;
  int home_picks = 0;
  int tie_picks = 0;
};

struct PlayerPicks {
  std::string name;
  std::string picks;  // one letter a game ("V", "H", "T"; "." for none)
  std::int16_t total_guess = 0;
  std::int16_t home_guess = 0;
};

struct LastWeek {
  int week = 0;
  std::string winner;  // "NO ONE" when the week had none
  std::string score;
  std::vector<std::string> results;  // one sentence a game
  std::string total;                 // "Total score in the last game was 45 Points."
};

struct ChartLeader {
  std::string name;
  int rank = 0;
  std::vector<std::int64_t> season_points;  // one a week of ChartData::weeks
};

struct ChartData {
  std::vector<int> weeks;
  std::vector<ChartLeader> leaders;  // best first, at most ten
  std::string error;                 // a damaged ledger: its file and line
};

struct HallEntry {
  std::string name;
  std::string figure;
};

struct PageData {
  std::string board;
  int week = 0;
  bool season_over = false;
  std::string lock_time;  // YYMMDDHH
  std::string lock_text;
  bool locked = false;
  std::string points_title;
  std::string cash_title;
  std::vector<PointsRow> points;
  std::vector<CashRow> cash;
  std::vector<Game> games;
  int players_with_picks = 0;
  std::vector<PlayerPicks> picks;  // roster order; empty before the lock
  std::optional<LastWeek> last_week;
  ChartData chart;
  std::vector<HallEntry> hall_points;
  std::vector<HallEntry> hall_cash;
};

PageData make_page_data(const PageSources& sources);

// The figure of a bulletin's cell (Figure above).
Figure figure_of(std::string_view cell);

}  // namespace pool::web
