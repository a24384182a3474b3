/*
 * Turns the bytes of the door's files, already read by the caller, into the UTF-8 rows the page
 * and the JSON are formatted from. records_of_pool runs earlier, while the sources are gathered,
 * and cuts pool.vpm into the records that make_page_data later receives. make_page_data then fills
 * one PageData section by section; the games have to be listed before the picks, because add_picks
 * adds its counts to them.
 */
#include "web/page_data.h"

#include <charconv>
#include <string_view>
#include <unordered_map>

#include "files/text_reader.h"
#include "players/record_view.h"
#include "web/season_chart.h"
#include "web/web_text.h"
#include "week_files/leader_file.h"
#include "week_files/teams_file.h"

namespace pool::web {
namespace {

constexpr std::size_t kLineChars = 255;
// Each place takes two lines of a hall file, so lines after the twentieth are ignored.
constexpr int kHallPlaces = 10;

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Text of blanks alone has to leave here, since substr at npos would throw.
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::vector<Game> games_of(const PageSources& sources) {
  std::vector<Game> games;
  const int count = sources.configuration.games_this_week;
  const week_files::TeamsOfWeek teams = week_files::parse_teams_file(sources.teams, count);
  for (std::size_t k = 0; k < teams.size(); ++k) {
    Game game;
    // Index 0 is game A, index 2 game C; add_picks finds a player's pick for the game by the same
    // index.
    game.letter = static_cast<char>('A' + k);
    game.visitor = utf8_of(teams[k].visitor);
    game.visitor_record = utf8_of(teams[k].visitor_record);
    game.home = utf8_of(teams[k].home);
    game.home_record = utf8_of(teams[k].home_record);
    games.push_back(std::move(game));
  }
  return games;
}

// Every roster player's picks, in roster order, and the count of each side
// of each game among the players who picked. A roster name without a
// record (a damaged directory) is passed over, as the door's listing
// would find nothing for it.
void add_picks(const PageSources& sources, PageData& data) {
  // The keys are views of the names in sources.records, which outlives the map; of two records
  // with one name, emplace keeps the first.
  std::unordered_map<std::string_view, const RecordPicks*> by_name;
  by_name.reserve(sources.records.size());
  for (const RecordPicks& record : sources.records) by_name.emplace(record.name, &record);
  const std::size_t games = data.games.size();
  for (const std::string& name : sources.roster) {
    const auto found = by_name.find(name);
    if (found == by_name.end()) continue;
    const RecordPicks& record = *found->second;
    PlayerPicks row;
    row.name = utf8_of(record.name);
    // The first pick decides for the whole row: when it is blank the player gets dots throughout
    // and is not counted, whatever the later picks hold.
    const bool picked = !record.picks.empty() && record.picks[0] != ' ';
    for (std::size_t k = 0; k < games; ++k) {
      // With four games and picks "VH T" the row is "VH.T": game A gains a visitor pick, B a home
      // pick, D a tie and C nothing. Games past the end of the picks get dots too.
      const char letter = picked && k < record.picks.size() ? record.picks[k] : '.';
      if (letter == 'V' || letter == 'H' || letter == 'T') {
        row.picks.push_back(letter);
        Game& game = data.games[k];
        (letter == 'V' ? game.visitor_picks : letter == 'H' ? game.home_picks : game.tie_picks)++;
      } else {
        row.picks.push_back('.');
      }
    }
    // Counts players, not picks, so the three sides of a game can add up to less when someone left
    // that game open.
    if (picked) ++data.players_with_picks;
    row.total_guess = record.total_guess;
    row.home_guess = record.home_guess;
    data.picks.push_back(std::move(row));
  }
}

std::optional<LastWeek> last_week_of(const PageSources& sources) {
  // Week 1 has no week before it; in week 5 the results are those of week 4.
  if (!sources.last_week_known || sources.configuration.current_week < 2) return std::nullopt;
  LastWeek last;
  last.week = sources.configuration.current_week - 1;
  const week_files::LeaderEntry winner = week_files::parse_leader_file(sources.last_winner);
  last.winner = winner.name.empty() ? "NO ONE" : utf8_of(winner.name);
  last.score = utf8_of(winner.value);
  files::TextReader sentences(sources.last_sentences);
  while (!sentences.at_end()) {
    std::string line = utf8_of(without_colour_codes(sentences.read_line(kLineChars)));
    if (!line.empty()) last.results.push_back(std::move(line));
  }
  files::TextReader points(sources.last_points);
  last.total = utf8_of(without_colour_codes(points.read_line(kLineChars)));
  return last;
}

std::vector<HallEntry> hall_of(std::string_view bytes) {
  std::vector<HallEntry> entries;
  files::TextReader lines(bytes);
  // The end is tested only before a name, so a name on the last line, with no figure after it,
  // still makes an entry.
  for (int place = 0; place < kHallPlaces && !lines.at_end(); ++place) {
    HallEntry entry;
    entry.name = utf8_of(lines.read_line(kLineChars));
    entry.figure = utf8_of(lines.read_line(kLineChars));
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

// Names and picks are copied out of bytes, so the caller may drop the buffer afterwards.
std::vector<RecordPicks> records_of_pool(std::string& bytes) {
  std::vector<RecordPicks> records;
  records.reserve(bytes.size() / players::kRecordSize);
  for (std::size_t at = 0; at + players::kRecordSize <= bytes.size(); at += players::kRecordSize) {
    const players::RecordView view(bytes.data() + at);
    // The picks start as blanks so that an empty pick keeps its place and later letters stay at
    // their own game's index.
    RecordPicks record{std::string(view.name()), std::string(players::kGames, ' '),
                       view.int16_at(players::RecordLayout::total_guess),
                       view.int16_at(players::RecordLayout::home_guess)};
    for (std::size_t k = 0; k < players::kGames; ++k) {
      const std::string_view pick = view.letter_at(players::RecordLayout::picks, k);
      if (!pick.empty()) record.picks[k] = pick[0];
    }
    records.push_back(std::move(record));
  }
  return records;
}

// "$ 1190" keeps its text and gets the number 1190; "12.5" gets no number, because the parse stops
// at the point before the end. A value too large for 64 bits gets none either.
Figure figure_of(std::string_view cell) {
  Figure figure{trimmed(cell), std::nullopt};
  std::string_view digits = figure.text;
  if (digits.starts_with('$')) digits.remove_prefix(1);
  // from_chars does not skip blanks, so those after the dollar sign have to go first.
  std::string number = trimmed(digits);
  std::int64_t value = 0;
  const char* end = number.data() + number.size();
  const auto [at, error] = std::from_chars(number.data(), end, value);
  if (!number.empty() && error == std::errc() && at == end) figure.number = value;
  return figure;
}

PageData make_page_data(const PageSources& sources) {
  const session::Configuration& config = sources.configuration;
  PageData data;
  data.board = utf8_of(config.bbs_name);
  data.week = config.current_week;
  data.season_over = config.games_this_week == 0;
  data.lock_time = utf8_of(config.lock_time);
  data.lock_text = utf8_of(config.lock_text);
  data.locked = config.lock_state.is(session::LockState::locked);

  // Declared outside the branch because the reference below may stay bound to it for the rest of
  // the function.
  bulletins::Rankings read;
  if (sources.rankings == nullptr) {
    read = bulletins::read_rankings(sources.scores_bulletin, sources.cash_bulletin);
  }
  const bulletins::Rankings& rankings = sources.rankings != nullptr ? *sources.rankings : read;
  data.points_title = utf8_of(without_colour_codes(rankings.points_title));
  data.cash_title = utf8_of(without_colour_codes(rankings.cash_title));
  data.points.reserve(rankings.points.size());
  for (const bulletins::PointsLine& line : rankings.points) {
    std::string percent = trimmed(line.percent);
    if (percent.ends_with('%')) percent.pop_back();
    data.points.push_back({utf8_of(line.name), figure_of(line.games), std::move(percent),
                           figure_of(line.week), figure_of(line.total)});
  }
  data.cash.reserve(rankings.cash.size());
  for (const bulletins::CashLine& line : rankings.cash) {
    std::string percent = trimmed(line.percent);
    if (percent.ends_with('%')) percent.pop_back();
    data.cash.push_back({utf8_of(line.name), figure_of(line.games), std::move(percent),
                         figure_of(line.won), figure_of(line.lost), figure_of(line.money)});
  }

  data.games = games_of(sources);
  // Nothing of a player's picks, not even how many picked each side, before
  // the lock.
  if (data.locked) add_picks(sources, data);
  data.last_week = last_week_of(sources);
  data.chart = chart_of_ledger(sources.ledger, sources.ledger_name);
  data.hall_points = hall_of(sources.hall_points);
  data.hall_cash = hall_of(sources.hall_cash);
  return data;
}

}  // namespace pool::web
