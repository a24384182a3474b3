#include "maintenance/settle_week.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "files/letter_case.h"
#include "files/text_file.h"
#include "maintenance/generate_results.h"
#include "maintenance/leader_first.h"
#include "maintenance/load_next_week.h"
#include "maintenance/score_player_week.h"
#include "maintenance/view_results.h"
#include "maintenance/week_ledger.h"
#include "maintenance/weekly_winner.h"
#include "players/player_store.h"
#include "players/record_view.h"
#include "standings/pick_listing.h"
#include "standings/rank_standings.h"
#include "week_files/last_game_points.h"
#include "week_files/leader_file.h"
#include "week_files/odds_file.h"
#include "week_files/raw_standings.h"
#include "week_files/result_sentences.h"
#include "week_files/results_file.h"
#include "week_files/teams_file.h"
#include "week_files/week_file_names.h"
#include "week_files/week_games.h"
#include "week_files/weekly_winners.h"
#include "week_files/winners_line.h"

namespace pool::maintenance {
namespace {

using players::kRecordSize;
using players::RecordLayout;
using players::RecordView;

constexpr std::size_t kGames = players::kGames;

// The records of pool.vpm in their bytes, looked up by name as a scan from
// the first record would find them (a name's first record in file order),
// and enrolled as the door enrols: a new record goes to the first free "*"
// record, or after the last whole record (over a torn tail).
class RecordTable {
 public:
  explicit RecordTable(std::string& pool) : pool_(pool) {
    count_ = static_cast<std::int32_t>(pool.size() / kRecordSize);
    std::size_t capacity = 64;
    while (capacity < 2 * static_cast<std::size_t>(count_) + 2) capacity *= 2;
    slots_.assign(capacity, kNone);
    first_of_name_.assign(static_cast<std::size_t>(count_), false);
    for (std::int32_t n = 0; n < count_; ++n) {
      const std::string_view name = view(n).name();
      if (name == "*") {
        frees_.push_back(n);
      } else {
        insert(name, n);
      }
    }
  }

  std::int32_t count() const { return count_; }
  RecordView view(std::int32_t n) {
    return RecordView(pool_.data() + static_cast<std::size_t>(n) * kRecordSize);
  }

  // The record of that name, if there is one.
  std::optional<std::int32_t> find(std::string_view name) {
    const std::string_view key = players::stored_form(name);
    if (key == "*") {
      if (frees_.size() > next_free_) return frees_[next_free_];
      return std::nullopt;
    }
    // A walk in roster order mostly goes from one record to the next.
    const std::int32_t next = last_ + 1;
    if (next < count_ && first_of_name_[static_cast<std::size_t>(next)] &&
        view(next).name() == key) {
      return last_ = next;
    }
    const std::optional<std::int32_t> found = mapped(key);
    if (found) last_ = *found;
    return found;
  }

  // find, or a new record of that name; enrolled tells which.
  std::int32_t find_or_enrol(std::string_view name, bool* enrolled) {
    *enrolled = false;
    if (const std::optional<std::int32_t> found = find(name)) return *found;
    *enrolled = true;
    players::PlayerRecord record = players::blank_record();
    record.name = std::string(players::stored_form(name));
    const std::string bytes = players::encode_record(record);
    std::int32_t n = 0;
    if (frees_.size() > next_free_) {
      n = frees_[next_free_++];
      pool_.replace(static_cast<std::size_t>(n) * kRecordSize, kRecordSize, bytes);
    } else {
      n = count_;
      pool_.resize(static_cast<std::size_t>(count_) * kRecordSize);
      pool_ += bytes;
      ++count_;
    }
    if (2 * (used_ + 1) > slots_.size()) grow();
    insert(record.name, n);
    last_ = n;
    return n;
  }

 private:
  static constexpr std::int32_t kNone = -1;

  static std::uint32_t hash_of(std::string_view key) {
    std::uint32_t hash = 2166136261u;  // FNV-1a: a name is at most 25 bytes
    for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
  }
  std::optional<std::int32_t> mapped(std::string_view key) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash_of(key) & mask;; at = (at + 1) & mask) {
      if (slots_[at] == kNone) return std::nullopt;
      if (view(slots_[at]).name() == key) return slots_[at];
    }
  }
  // The first record of a name in file order keeps it.
  void insert(std::string_view key, std::int32_t n) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash_of(key) & mask;
    for (; slots_[at] != kNone; at = (at + 1) & mask) {
      if (view(slots_[at]).name() == key) return;
    }
    slots_[at] = n;
    ++used_;
    if (first_of_name_.size() <= static_cast<std::size_t>(n))
      first_of_name_.resize(static_cast<std::size_t>(n) + 1);
    first_of_name_[static_cast<std::size_t>(n)] = true;
  }
  void grow() {
    std::vector<std::int32_t> old = std::move(slots_);
    slots_.assign(old.size() * 2, kNone);
    used_ = 0;
    const std::size_t mask = slots_.size() - 1;
    for (const std::int32_t n : old) {
      if (n == kNone) continue;
      std::size_t at = hash_of(view(n).name()) & mask;
      while (slots_[at] != kNone) at = (at + 1) & mask;
      slots_[at] = n;
      ++used_;
    }
  }

  std::string& pool_;
  std::int32_t count_ = 0;
  std::vector<std::int32_t> slots_;
  std::vector<bool> first_of_name_;  // by record: the first of its name in file order
  std::size_t used_ = 0;
  std::vector<std::int32_t> frees_;  // the free records in file order
  std::size_t next_free_ = 0;
  std::int32_t last_ = -1;
};

// A line put together in place and then appended whole; every line of the
// run is far shorter than its room.
class LineBuffer {
 public:
  void put(std::string_view text) {
    std::memcpy(bytes_.data() + size_, text.data(), text.size());
    size_ += text.size();
  }
  // text after blanks up to width (a longer one whole).
  void right(std::string_view text, std::size_t width) {
    if (text.size() < width) {
      std::memset(bytes_.data() + size_, ' ', width - text.size());
      size_ += width - text.size();
    }
    put(text);
  }
  // A number in decimal after blanks up to width (a longer one whole).
  void number(std::int64_t value, std::size_t width) {
    char digits[24];
    const auto size =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    right({digits, size}, width);
  }
  void cut(std::size_t most) { size_ = std::min(size_, most); }
  std::string_view view() const { return {bytes_.data(), size_}; }

 private:
  std::array<char, 256> bytes_{};
  std::size_t size_ = 0;
};

// A player's line of the pick listing with CR LF, as append_pick_listing_line
// writes it from the decoded record.
void append_listing_line(std::string& out, RecordView r, std::int16_t games_this_week) {
  const bool no_picks = r.letter_at(RecordLayout::picks) == " ";
  LineBuffer line;
  line.put("$RED$");
  line.right(r.name(), 25);
  line.put("$WHITE$");
  line.number(r.int16_at(RecordLayout::season_points), 4);
  line.put("$BLUE$");
  line.right(r.letter_at(RecordLayout::played), 5);
  line.put("$GREEN$");
  for (std::size_t game = 0; game < kGames; ++game) {
    const std::string_view pick = (no_picks || static_cast<int>(game) >= games_this_week)
                                      ? std::string_view(".")
                                      : r.letter_at(RecordLayout::picks, game);
    line.right(pick, game == 0 ? 5 : 2);
  }
  line.number(r.int16_at(RecordLayout::total_guess), 4);
  line.number(r.int16_at(RecordLayout::home_guess), 3);
  line.put("\r\n");
  out += line.view();
}

// One roster place's figures after its scoring: what both bulletins show
// of it. The name is kept to the bulletins' column.
struct Standing {
  std::array<char, week_files::kStandingsNameChars> name{};
  std::uint8_t name_size = 0;
  std::uint8_t percentage_size = 0;
  std::array<char, 14> percentage{};
  std::int16_t games_played = 0;
  std::int16_t season_points = 0;
  std::int16_t week_points = 0;
  std::int32_t week_won = 0;
  std::int32_t week_lost = 0;
  std::int32_t cash = 0;
  SeasonPicks picks;  // the winning percentage's figures

  std::string_view name_view() const { return {name.data(), name_size}; }
  std::string_view percentage_view() const { return {percentage.data(), percentage_size}; }
};

// The winning percentages as winning_percentage (raw_standings.h) writes
// them, each pair of correct picks and games picked formatted once: a
// board's players share few pairs.
class PercentageTexts {
 public:
  // Into text (14 characters at most); its size.
  std::uint8_t text_of(const SeasonPicks& picks, std::int16_t min_games, char* text) {
    const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(picks.correct))
                                  << 32 |
                              static_cast<std::uint32_t>(picks.picked);
    Entry& entry =
        entries_[static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kBits))];
    if (!entry.used || entry.key != key) {
      const std::string formatted =
          week_files::winning_percentage(picks.correct, picks.picked, min_games);
      entry.size = static_cast<std::uint8_t>(std::min<std::size_t>(formatted.size(), 14));
      std::copy_n(formatted.begin(), entry.size, entry.text.begin());
      entry.key = key;
      entry.used = true;
    }
    std::copy_n(entry.text.begin(), entry.size, text);
    return entry.size;
  }

 private:
  static constexpr int kBits = 12;
  struct Entry {
    std::uint64_t key = 0;
    bool used = false;
    std::uint8_t size = 0;
    std::array<char, 14> text{};
  };
  std::vector<Entry> entries_ = std::vector<Entry>(std::size_t{1} << kBits);
};

Standing standing_of(RecordView r, std::int16_t min_games, const SeasonPicks& picks,
                     PercentageTexts& percentages) {
  Standing s;
  s.picks = picks;
  const std::string_view name = r.name().substr(0, week_files::kStandingsNameChars);
  s.name_size = static_cast<std::uint8_t>(name.size());
  std::copy(name.begin(), name.end(), s.name.begin());
  s.games_played = r.int16_at(RecordLayout::games_played);
  s.season_points = r.int16_at(RecordLayout::season_points);
  s.week_points = r.int16_at(RecordLayout::week_points);
  s.week_won = r.int32_at(RecordLayout::week_won);
  s.week_lost = r.int32_at(RecordLayout::week_lost);
  s.cash = r.int32_at(RecordLayout::cash);
  s.percentage_size = percentages.text_of(picks, min_games, s.percentage.data());
  return s;
}

// The display line of a bulletin (raw_standings.h), cut to the 72
// characters the ranking keeps, appended to out.
void append_display_text(std::string& out, standings::StandingsKind kind, const Standing& s) {
  LineBuffer line;
  line.put("@X0A ");
  line.right(s.name_view(), week_files::kStandingsNameChars);
  line.put(" @X0B ");
  if (kind == standings::StandingsKind::points) {
    line.number(s.games_played, 7);
    line.put("@X0F");
    line.right(s.percentage_view(), 12);
    line.put("%   @X0A");
    line.number(s.week_points, 5);
    line.put("  @X0C ");
  } else {
    line.number(s.games_played, 5);
    line.put("@X0F");
    line.right(s.percentage_view(), 10);
    line.put("% @X0A ");
    line.number(s.week_won, 6);
    line.put("@X0C");
    line.number(s.week_lost, 6);
  }
  line.cut(week_files::kStandingsTextChars);
  out += line.view();
}

week_files::StandingsPlayer player_of(const Standing& s, RecordView r) {
  week_files::StandingsPlayer p;
  p.name = std::string(r.name());
  p.games_played = s.games_played;
  p.season_points = s.season_points;
  p.week_points = s.week_points;
  p.week_won = s.week_won;
  p.week_lost = s.week_lost;
  p.cash = s.cash;
  p.picks_made = s.picks.picked;
  p.picks_correct = s.picks.correct;
  return p;
}

// The bulletin of the kind ranked from the standings, highest key first;
// for the scores, the season leader's lines before the others (what
// move_leader_first does to the ranked text).
// places, when given, gets each place's line in the list (1 = the first
// line under the headings).
std::string ranked_bulletin(standings::StandingsKind kind, std::int16_t week,
                            const std::vector<Standing>& standings,
                            std::optional<std::string_view> leader,
                            std::vector<std::int32_t>* places = nullptr) {
  struct Key {
    std::int32_t key;
    std::uint32_t place;
  };
  std::vector<Key> keys;
  keys.reserve(standings.size());
  for (std::size_t place = 0; place < standings.size(); ++place) {
    const Standing& s = standings[place];
    keys.push_back({kind == standings::StandingsKind::points ? s.season_points : s.cash,
                    static_cast<std::uint32_t>(place)});
  }
  // The raw form always holds at least one entry: an empty roster ranks
  // one empty line with key 0.
  std::string out;
  out.reserve(96 * (keys.size() + 1) + 1024);
  standings::append_ranked_header(out, kind, week);
  if (places) places->assign(standings.size(), 0);
  std::int32_t listed = 0;
  // The lines are made in ranked order, all over the standings: a large
  // board's are fetched a few ahead, so the making seldom waits on memory.
  constexpr std::size_t kAhead = 16;
  auto append_entry = [&](std::size_t n) {
    const Key& key = keys[n];
    ++listed;
    if (places && !standings.empty()) (*places)[key.place] = listed;
    if (n >= kAhead && !standings.empty()) __builtin_prefetch(&standings[keys[n - kAhead].place]);
    if (!standings.empty()) append_display_text(out, kind, standings[key.place]);
    standings::append_ranked_figure(out, kind, key.key);
  };
  if (keys.empty()) keys.push_back({0, 0});
  standings::sort_by_key(keys, 0, static_cast<int>(keys.size()) - 1);
  if (!leader) {
    for (std::size_t n = keys.size(); n-- > 0;) append_entry(n);
    return out;
  }
  // The name of a ranked line as move_leader_first reads it: its 20
  // characters from the fifth, leading blanks left out.
  // (The name is right-aligned after a blank: what is left is the name
  // without its own leading blanks.)
  auto is_leader = [&](const Key& key) {
    if (standings.empty()) return leader->empty();
    std::string_view name = standings[key.place].name_view();
    while (!name.empty() && static_cast<unsigned char>(name.front()) <= ' ') name.remove_prefix(1);
    return name == *leader;
  };
  std::vector<bool> leads(keys.size());
  for (std::size_t n = 0; n < keys.size(); ++n) leads[n] = is_leader(keys[n]);
  for (const bool first : {true, false}) {
    for (std::size_t n = keys.size(); n-- > 0;) {
      if (leads[n] == first) append_entry(n);
    }
  }
  return out;
}

class Settlement {
 public:
  Settlement(const WeekInputs& in, std::string& pool) : in_(in), table_(pool) {
    out_.config = in.config;
    out_.values = in.values;
    own_on_roster_ = in.own_name_on_roster;
  }

  WeekOutcome run();

 private:
  void line(std::string text) { step(ProgressStep::Kind::line, std::move(text)); }
  void text(std::string text) { step(ProgressStep::Kind::text, std::move(text)); }
  void dots(std::size_t count) {
    if (count == 0) return;
    if (!out_.progress.empty() && out_.progress.back().kind == ProgressStep::Kind::dots) {
      out_.progress.back().count += static_cast<std::int32_t>(count);
      return;
    }
    ProgressStep s;
    s.kind = ProgressStep::Kind::dots;
    s.count = static_cast<std::int32_t>(count);
    out_.progress.push_back(std::move(s));
  }
  void step(ProgressStep::Kind kind, std::string text = {}, std::int32_t count = 0) {
    ProgressStep s;
    s.kind = kind;
    s.text = std::move(text);
    s.count = count;
    out_.progress.push_back(std::move(s));
  }
  void write(std::string name, std::string bytes) {
    out_.changes.push_back({FileChange::Kind::write, std::move(name), std::move(bytes)});
  }
  void remove(std::string name) {
    out_.changes.push_back({FileChange::Kind::remove, std::move(name), {}});
  }
  void rename(std::string from, std::string to) {
    out_.changes.push_back({FileChange::Kind::rename, std::move(from), std::move(to)});
  }
  WeekOutcome fail(std::string message) {
    out_.fatal = std::move(message);
    out_.changes.clear();
    return std::move(out_);
  }

  // A record looked up, or enrolled (the caller then joins the roster).
  std::int32_t record_of(std::string_view name) {
    bool enrolled = false;
    const std::int32_t n = table_.find_or_enrol(name, &enrolled);
    if (enrolled) out_.add_own_name_to_roster = true;
    if (enrolled && !own_on_roster_) {
      own_on_roster_ = true;
      roster_grew_.push_back(std::string(players::stored_form(in_.own_name)));
    }
    return n;
  }
  std::int16_t team_wins(std::string name) {
    files::upcase(name);
    return table_.view(record_of(name)).int16_at(RecordLayout::home_guess);
  }

  void draw_results();
  void add_week_to_team_records();
  void load_next_week();

  const WeekInputs& in_;
  RecordTable table_;
  RunLedger ledger_;
  WeekOutcome out_;
  bool own_on_roster_ = false;
  std::vector<std::string> roster_grew_;  // names the enrolments added
  std::string results_text_;              // results.vpm as the run leaves it
};

void Settlement::draw_results() {
  out_.values.week_high = 0;
  line("@X0DFinding last week's winning Teams");
  std::vector<std::int16_t> wins;
  for (const week_files::GameTeams& game : week_files::parse_teams_file(in_.teams_text)) {
    wins.push_back(team_wins(game.visitor));
    wins.push_back(team_wins(game.home));
  }
  std::vector<week_files::GameOdds> odds;
  // Read back from the lines just formatted, which always read.
  week_files::parse_odds_file(week_files::format_odds_file(wins), &odds).ignore();
  std::vector<std::string> results;
  for (const week_files::GameOdds& game : odds) {
    results.push_back(
        draw_game_result(game.visitor_wins, game.home_wins, in_.draws->random(1000) + 1));
  }
  remove(week_files::kOddsFile);
  out_.values.last_game_total = draw_last_game_total(*in_.draws);
  out_.values.last_game_home_score =
      draw_last_game_home_score(out_.values.last_game_total, *in_.draws);
  results_text_ = week_files::format_results(results, out_.values.last_game_total);
  write(week_files::kResultsEntryFile, results_text_);
}

void Settlement::add_week_to_team_records() {
  const bool week_zero = in_.week == 0;
  const week_files::TeamsOfWeek teams = week_files::parse_teams_file(in_.teams_text);
  const week_files::WeekResults results =
      week_files::parse_results(results_text_, static_cast<int>(teams.size()));
  const std::vector<week_files::GameResult> games =
      week_files::games_of_week(teams, results, week_zero);
  for (const week_files::GameResult& game : games) {
    for (const bool is_visitor : {true, false}) {
      if (!is_visitor || !week_zero) dots(1);
      RecordView team = table_.view(record_of(is_visitor ? game.visitor : game.home));
      team.normalize();
      auto bump = [&](std::size_t field) {
        team.set_int16(field, static_cast<std::int16_t>(team.int16_at(field) + 1));
      };
      switch (week_files::team_outcome(game, is_visitor)) {
        case week_files::TeamOutcome::win:  // team wins
          bump(RecordLayout::home_guess);
          break;
        case week_files::TeamOutcome::loss:  // team losses
          bump(RecordLayout::weeks_scored);
          break;
        case week_files::TeamOutcome::tie:  // team ties
          bump(RecordLayout::games_played);
          break;
        case week_files::TeamOutcome::none:
          break;
      }
      team.set_letter(RecordLayout::picks, 0, 'A');
    }
  }
  write(week_files::kResultSentencesFile, week_files::format_result_sentences(games));
  write(week_files::kLastGamePointsFile,
        week_files::format_last_game_points_file(in_.week, results.total_text));
}

void Settlement::load_next_week() {
  auto& config = out_.config;
  config.current_week = static_cast<std::int16_t>(config.current_week + 1);
  if (in_.season_ending || !in_.next_week) {
    config.games_this_week = 0;
    config.lock_time = kSeasonOverLockTime;
    config.lock_text = kSeasonOverText;
    config.lock_state = "UNLOCKED";
    write(in_.config_file_name, session::format_configuration(config));
    return;
  }
  const week_files::WeekFile& week = *in_.next_week;
  config.games_this_week = week.games;
  config.lock_time = week.lock_time;
  config.lock_text = week.lock_text;
  config.lock_state = "UNLOCKED";
  write(in_.config_file_name, session::format_configuration(config));
  week_files::TeamsOfWeek teams;
  auto with_record = [&](const std::string& name) {
    std::string lookup_name = name;
    files::upcase(lookup_name);
    const RecordView team = table_.view(record_of(lookup_name));
    text("@X0B.");
    return week_files::format_team_record(team.int16_at(RecordLayout::home_guess),
                                          team.int16_at(RecordLayout::weeks_scored),
                                          team.int16_at(RecordLayout::games_played));
  };
  for (const week_files::Matchup& game : week.games_teams) {
    week_files::GameTeams line;
    line.visitor = game.visitor;
    line.visitor_record = with_record(game.visitor);
    line.home = game.home;
    line.home_record = with_record(game.home);
    teams.push_back(std::move(line));
  }
  write(week_files::kTeamsFile, week_files::format_teams_file(teams));
}

WeekOutcome Settlement::run() {
  // A damaged ledger stops the run before anything is settled: a new one
  // would lose the season's weeks and misstate every percentage.
  std::string ledger_error;
  if (!ledger_.read(in_.ledger_text, &ledger_error)) return fail(ledger_error);
  line("@X0DAnd away we go...");
  line("@X8EProcessing");
  line("@X0AGenerating Users Pick Screen");
  // The pick listing: every roster player as the week left them, before
  // any scoring; a name without a record is enrolled here.
  std::string listing;
  listing.reserve(1024 + 128 * in_.roster.size());
  standings::append_pick_listing_heading(listing, in_.week);
  std::vector<std::int32_t> walked;  // the record of each roster place
  walked.reserve(in_.roster.size() + 1);
  for (const std::string& name : in_.roster) {
    const std::int32_t n = record_of(name);
    walked.push_back(n);
    append_listing_line(listing, table_.view(n), in_.games);
  }
  // The roster walked is the roster as the listing left it.
  std::vector<std::string> added = std::move(roster_grew_);
  roster_grew_.clear();
  for (const std::string& name : added) walked.push_back(record_of(name));
  out_.roster_added = std::move(added);
  line("@X0FOpening Player Files");

  if (in_.auto_magic) {
    draw_results();
  } else {
    results_text_ = in_.results_entry;
  }
  if (in_.results_file_exists) remove(week_files::kResultsFile);
  rename(week_files::kResultsEntryFile, week_files::kResultsFile);

  const week_files::WeekResults results = week_files::parse_results(results_text_, in_.games);
  if (!results.total) {
    return fail(std::string(week_files::kResultsFile) + ": line " +
                std::to_string(std::max<int>(in_.games, 0) + 1) +
                ": the total points are not a number");
  }
  step(ProgressStep::Kind::wait, {}, 1000);
  step(ProgressStep::Kind::wait, {}, 1000);

  // The scoring walk: each place's record settled in place.
  const ScoreRules rules{in_.games, in_.bonus, in_.reset_to_home};
  std::vector<std::optional<ScoredGuesses>> scored(static_cast<std::size_t>(table_.count()));
  std::vector<Standing> standings;
  standings.reserve(walked.size());
  PercentageTexts percentages;
  std::int16_t best_points = 0;
  std::int32_t best_cash = players::kStartingCash;
  std::optional<std::int32_t> season_leader, cash_leader;
  struct LastScored {
    std::int32_t record = 0;
    std::int16_t week_points = 0;
    std::int16_t season_points = 0;
  };
  std::optional<LastScored> last_scored;
  for (const std::int32_t n : walked) {
    RecordView r = table_.view(n);
    r.normalize();
    ScoredGuesses guesses;
    const std::int16_t picked = picks_made(r, in_.games);
    const std::int16_t points_before = r.int16_at(RecordLayout::season_points);
    const bool was_scored =
        score_week(r, results, *results.total, rules, out_.values.week_high, &guesses);
    week_files::LedgerLine entry;
    entry.week = in_.week;
    entry.name = std::string(r.name());
    entry.cash = r.int32_at(RecordLayout::cash);
    // A record that was not scored had no picks: it picked nothing, won
    // and lost nothing this week, whatever week_won and week_lost still
    // hold from the last week it played.
    if (was_scored) {
      entry.picked = picked;
      entry.correct = guesses.picks_right;
      entry.points =
          static_cast<std::int16_t>(r.int16_at(RecordLayout::season_points) - points_before);
      entry.bonus = static_cast<std::int16_t>(entry.points - entry.correct);
      entry.won = r.int32_at(RecordLayout::week_won);
      entry.lost = r.int32_at(RecordLayout::week_lost);
    }
    ledger_.add(std::move(entry));
    if (was_scored) {
      auto& first = scored[static_cast<std::size_t>(n)];
      if (!first) first = guesses;
      last_scored = LastScored{n, r.int16_at(RecordLayout::week_points),
                               r.int16_at(RecordLayout::season_points)};
    }
    r.set_int16(RecordLayout::weeks_scored,
                static_cast<std::int16_t>(r.int16_at(RecordLayout::weeks_scored) + 1));
    standings.push_back(standing_of(r, in_.min_games, ledger_.season_picks(r.name()), percentages));
    const Standing& s = standings.back();
    if (s.season_points > best_points) {
      best_points = s.season_points;
      season_leader = n;
    }
    if (s.cash > best_cash) {
      best_cash = s.cash;
      cash_leader = n;
    }
  }
  if (!in_.auto_magic) step(ProgressStep::Kind::computing);
  // Every run writes both leaders of this run, or no leader (an empty
  // file, shown as "NO ONE") when nobody is above the start.
  if (last_scored) {
    write(week_files::kWinnersFile,
          week_files::format_winners_file(table_.view(last_scored->record).name(),
                                          last_scored->week_points, last_scored->season_points));
  }
  std::string high = season_leader ? week_files::format_leader_file(
                                         table_.view(*season_leader).name(), best_points)
                                   : std::string();
  write(week_files::kSeasonLeaderFile, high);
  write(week_files::kCashLeaderFile,
        cash_leader ? week_files::format_leader_file(
                          table_.view(*cash_leader).name(),
                          static_cast<std::int32_t>(best_cash - players::kStartingCash))
                    : std::string());
  line("@X09Writing Rankings");
  line("@X09Writing Cash Winners");

  // The weekly winner among the places level on the week's best score.
  text("@X0DSorting Highest scores.");
  std::vector<week_files::WinnerCandidate> candidates;
  for (const std::int32_t n : walked) {
    const RecordView r = table_.view(n);
    if (r.int16_at(RecordLayout::week_points) != out_.values.week_high) continue;
    const auto& guesses = scored[static_cast<std::size_t>(n)];
    const ScoredGuesses g = guesses ? *guesses : ScoredGuesses{};
    candidates.push_back({std::string(r.name()), g.total, g.home});
  }
  dots(walked.size());
  dots(candidates.size());
  const auto on_total =
      tie_break_filter(candidates, TieBreakGuess::total, out_.values.last_game_total);
  dots(on_total.size());
  const auto on_home =
      tie_break_filter(on_total, TieBreakGuess::home, out_.values.last_game_home_score);
  dots(1);
  std::string winner_name = week_files::kNoWinner;
  if (on_home.empty()) {
    write(week_files::kLastWeekWinnerFile, "");
  } else {
    winner_name = on_home.front().name;
    out_.winner = winner_name;
    const std::optional<std::int32_t> winner_record = table_.find(winner_name);
    step(ProgressStep::Kind::new_line);
    line("@X0EWe have a  @X8FWINNER!!!  @X0A " + winner_name + " @X0Ewith @X0C" +
         std::to_string(
             winner_record ? table_.view(*winner_record).int16_at(RecordLayout::week_points) : 0) +
         " @X0EWins.");
    step(ProgressStep::Kind::new_line);
    // The winner's correct picks without the bonus, from the first record
    // of the name that was scored.
    std::int16_t picks_right = 0;
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(scored.size()); ++n) {
      if (scored[static_cast<std::size_t>(n)] && table_.view(n).name() == winner_name) {
        picks_right = scored[static_cast<std::size_t>(n)]->picks_right;
        break;
      }
    }
    write(week_files::kLastWeekWinnerFile,
          week_files::format_leader_file(winner_name, picks_right));
    if (in_.week == 1) {
      high = week_files::format_leader_file(winner_name, out_.values.week_high);
      write(week_files::kSeasonLeaderFile, high);
    }
  }

  const std::string leader = week_files::parse_leader_file(high).name;
  const std::string& scores_path = in_.config.scores_bulletin;
  const std::string& cash_path = in_.config.cash_bulletin;
  if (in_.bulletins_one_file) {
    // Both raw forms go to the one file, the cash one last; the file is
    // then ranked as the scores, and again as the cash.
    std::vector<week_files::StandingsPlayer> players;
    players.reserve(standings.size());
    for (std::size_t place = 0; place < standings.size(); ++place) {
      players.push_back(player_of(standings[place], table_.view(walked[place])));
    }
    std::string file = week_files::format_raw_cash_bulletin(players, in_.min_games);
    std::string error;
    for (const auto kind : {standings::StandingsKind::points, standings::StandingsKind::cash}) {
      std::string ranked;
      if (!standings::rank_standings_text(kind, in_.week, file, &ranked, &error)) {
        return fail(standings::bulletin_path(in_.config, kind) + ": " + error);
      }
      file = std::move(ranked);
    }
    write(scores_path, move_leader_first(file, leader));
  } else {
    write(cash_path,
          ranked_bulletin(standings::StandingsKind::cash, in_.week, standings, std::nullopt));
  }
  // The ledger's ranks are the places of the points standings, the leader
  // first (with one file for both bulletins, what it would hold alone).
  std::vector<std::int32_t> places;
  std::string ranked_points =
      ranked_bulletin(standings::StandingsKind::points, in_.week, standings, leader, &places);
  if (!in_.bulletins_one_file) write(scores_path, std::move(ranked_points));
  ledger_.set_ranks(places);
  const std::string list = week_files::append_weekly_winner(
      in_.weekly_winners_text,
      week_files::format_weekly_winner_line(winner_name, in_.week, out_.values.week_high));
  write(week_files::kWeeklyWinnersNewFile, list);
  remove(week_files::kWeeklyWinnersFile);
  write(in_.config.winners_bulletin, week_files::copy_weekly_lines(list));
  rename(week_files::kWeeklyWinnersNewFile, week_files::kWeeklyWinnersFile);
  line("@X0FClosing Player Files");

  text("@X0DUpdating The Team Records");
  add_week_to_team_records();
  line(".");
  text("@X0BLoading Next Week's Games");
  load_next_week();
  line(".");

  text("@X0EWriting View Results");
  dots(walked.size());
  std::vector<std::int16_t> week_points;
  week_points.reserve(walked.size());
  for (const std::int32_t n : walked)
    week_points.push_back(table_.view(n).int16_at(RecordLayout::week_points));
  write(standings::kViewOldFile,
        format_view_results(listing, results_text_, out_.values.last_game_home_score, week_points));

  write(week_files::kLedgerFile, std::move(ledger_).text());

  // The caller's own record goes on with the visit.
  out_.own_record_no = record_of(in_.own_name);
  out_.changes.push_back({FileChange::Kind::write_pool, players::kPlayerFile, {}});
  return std::move(out_);
}

}  // namespace

WeekOutcome settle_week(const WeekInputs& inputs, std::string& pool) {
  return Settlement(inputs, pool).run();
}

}  // namespace pool::maintenance
