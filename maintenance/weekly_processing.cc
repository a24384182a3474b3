#include "maintenance/weekly_processing.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/text_file.h"
#include "files/text_reader.h"
#include "maintenance/door_run_progress.h"
#include "maintenance/generate_results.h"
#include "maintenance/leader_first.h"
#include "maintenance/load_next_week.h"
#include "maintenance/maint_file.h"
#include "maintenance/other_node_run.h"
#include "maintenance/run_log_entry.h"
#include "maintenance/run_start_checks.h"
#include "maintenance/score_player_week.h"
#include "maintenance/view_results.h"
#include "maintenance/week_team_records.h"
#include "maintenance/weekly_winner.h"
#include "players/roster.h"
#include "services/number_text.h"
#include "standings/pick_listing.h"
#include "standings/rank_standings.h"
#include "visit_state/player_file.h"
#include "visit_state/record_index.h"
#include "week_files/raw_standings.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"
#include "week_files/weekly_winners.h"
#include "week_files/winners_line.h"

namespace pool::maintenance {
namespace {

struct Guesses {
  std::int16_t total = 0;
  std::int16_t home = 0;
  // The week's correct picks, the exact-total bonus not counted: what the
  // menu shows of the weekly winner as "Correct Picks".
  std::int16_t picks_right = 0;
};

week_files::StandingsPlayer standings_of(const players::PlayerRecord& record) {
  week_files::StandingsPlayer player;
  player.name = record.name;
  player.games_played = record.games_played;
  player.season_points = record.season_points;
  player.week_points = record.week_points;
  player.week_won = record.week_won;
  player.week_lost = record.week_lost;
  player.cash = record.cash;
  return player;
}

void show_dots(RunProgress& progress, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) progress.show(".");
}

// Everything the scoring walk hands on to the rest of the run: every
// roster player's record as the walk left it, so the winner and the view of
// the results are found without reading every record again (nothing later
// in the run changes them). Kept by record number, so a name the roster
// holds twice is one record, as on the file.
struct ScoringWalk {
  struct Standing {
    std::string name;  // the record's name
    std::int16_t week_points = 0;
    // The guesses this week was scored on, from before the reset carried
    // next week's early picks in; nothing when the record was not scored.
    std::optional<Guesses> scored;
  };
  std::vector<Standing> by_record;
  std::vector<std::int32_t> record_of;  // for each roster place
  // The raw scores and cash bulletins of the walk, kept for the ranking
  // instead of written (nothing when the two bulletins are one file: then
  // they are written raw, one over the other, and ranked from the file).
  std::optional<std::string> raw_scores;
  std::optional<std::string> raw_cash;
  // The pick listing, when it is made in this walk: each record's line as
  // it is before the record is scored (see process_the_week).
  std::string* listing = nullptr;
  std::int16_t listing_games = 0;  // the games of the listing's lines

  const Standing& of(std::size_t roster_place) const {
    return by_record[static_cast<std::size_t>(record_of[roster_place])];
  }
  // The scored guesses of the record of that name, if it was scored.
  std::optional<Guesses> scored_guesses(std::string_view name) const {
    for (const Standing& standing : by_record) {
      if (standing.scored && standing.name == name) return standing.scored;
    }
    return std::nullopt;
  }
};

// The week's results from results.tmp; the door ends when the total points
// of the last game are no number.
week_files::WeekResults read_week_results(PoolState& state) {
  door::files::DoorFiles& files = state.files;
  const auto& config = state.session.config;
  week_files::WeekResults results =
      week_files::read_results(files, week_files::kResultsFile, config.games_this_week);
  if (!results.total) {
    files.fatal(std::string(week_files::kResultsFile) + ": line " +
                std::to_string(std::max<int>(config.games_this_week, 0) + 1) +
                ": the total points are not a number");
  }
  return results;
}

// The leaders are the first players to reach the best figures, strictly
// greater than those before them; high.vpm and cash.vpm are written once,
// at the end of the walk, with what the best of the walk left them.
struct WalkLeaders {
  std::int16_t best_season_points = 0;
  std::int32_t best_cash = players::kStartingCash;
  std::optional<std::string> season_leader;
  std::optional<std::string> cash_leader;
  std::optional<players::PlayerRecord> last_scored;

  void note(const players::PlayerRecord& record) {
    if (record.season_points > best_season_points) {
      best_season_points = record.season_points;
      season_leader = record.name;
    }
    if (record.cash > best_cash) {
      best_cash = record.cash;
      cash_leader = record.name;
    }
  }

  // Every run writes both leaders of this run, or no leader (an empty file,
  // shown as "NO ONE") when nobody is above the start: a figure of an
  // earlier week never stays on the menu or goes into the hall of fame.
  void write(door::files::DoorFiles& files) const {
    if (last_scored) {
      week_files::write_winners_line(files, last_scored->name, last_scored->week_points,
                                     last_scored->season_points);
    }
    if (season_leader) {
      week_files::write_leader(files, week_files::kSeasonLeaderFile, *season_leader,
                               best_season_points);
    } else {
      week_files::write_whole_file(files, week_files::kSeasonLeaderFile, "");
    }
    if (cash_leader) {
      week_files::write_leader(files, week_files::kCashLeaderFile, *cash_leader,
                               static_cast<std::int32_t>(best_cash - players::kStartingCash));
    } else {
      week_files::write_whole_file(files, week_files::kCashLeaderFile, "");
    }
  }
};

// One roster player scored against the week's results: the record (found
// or enrolled, left current) and its standing in the walk.
const players::PlayerRecord& score_roster_player(PoolState& state, RunProgress& progress,
                                                 players::RecordIndex& index,
                                                 const std::string& name,
                                                 const week_files::WeekResults& results,
                                                 WeekRunValues& values, ScoringWalk& walk,
                                                 WalkLeaders& leaders) {
  players::save_player(state);
  players::PlayerRecord& record = index.find_or_enrol(state, name);
  if (walk.listing) standings::append_pick_listing_line(*walk.listing, record, walk.listing_games);
  const auto number = static_cast<std::size_t>(state.current_record_no);
  if (walk.by_record.size() <= number) walk.by_record.resize(number + 1);
  ScoringWalk::Standing& standing = walk.by_record[number];
  walk.record_of.push_back(state.current_record_no);
  Guesses guesses{record.total_guess, record.home_guess};
  std::int16_t correct = 0;
  // Scored in memory: the record is written once, by the next save, with
  // its weeks_scored moved on.
  const auto& config = state.session.config;
  const ScoreRules rules{config.games_this_week, config.bonus_points, config.reset_picks == "HOME"};
  if (score_week(record, results, *results.total, rules, values.week_high, &correct,
                 &guesses.picks_right)) {
    if (!standing.scored) standing.scored = guesses;
    leaders.last_scored = record;
  }
  ++record.weeks_scored;
  standing.name = record.name;
  standing.week_points = record.week_points;
  if (!state.session.auto_magic()) progress.show_line("@X0EComputing @X0A" + name);
  return record;
}

ScoringWalk score_every_player(PoolState& state, RunProgress& progress, players::RecordIndex& index,
                               const std::vector<std::string>& roster, WeekRunValues& values,
                               std::string* listing, std::int16_t listing_games) {
  door::files::DoorFiles& files = state.files;
  const auto& config = state.session.config;
  const week_files::WeekResults results = read_week_results(state);

  std::vector<week_files::StandingsPlayer> standings;
  standings.reserve(roster.size());
  progress.wait_ms(1000);
  progress.wait_ms(1000);

  ScoringWalk walk;
  walk.listing = listing;
  walk.listing_games = listing_games;
  walk.record_of.reserve(roster.size());
  // A standing for each record the index knows (the names enrolled during
  // the walk are few).
  walk.by_record.reserve(index.size() + 1);
  WalkLeaders leaders;
  for (const std::string& name : roster) {
    const players::PlayerRecord& record =
        score_roster_player(state, progress, index, name, results, values, walk, leaders);
    standings.push_back(standings_of(record));
    leaders.note(record);
  }
  leaders.write(files);

  // The raw bulletins are ranked in memory and each bulletin is written
  // once, ranked (settle_the_standings).
  const bool bulletins_apart =
      files.resolve_name(config.scores_bulletin) != files.resolve_name(config.cash_bulletin);
  if (bulletins_apart) {
    walk.raw_scores = week_files::format_raw_scores_bulletin(standings, config.min_games);
  } else {
    week_files::write_raw_scores_bulletin(files, config.scores_bulletin, standings,
                                          config.min_games);
  }
  progress.show_line("@X09Writing Rankings");
  if (bulletins_apart) {
    walk.raw_cash = week_files::format_raw_cash_bulletin(standings, config.min_games);
  } else {
    week_files::write_raw_cash_bulletin(files, config.cash_bulletin, standings, config.min_games);
  }
  progress.show_line("@X09Writing Cash Winners");
  players::save_player(state);
  walk.listing = nullptr;
  return walk;
}

// The weekly winner; nothing when no candidate is left.
std::optional<std::string> find_weekly_winner(RunProgress& progress,
                                              const std::vector<std::string>& roster,
                                              const ScoringWalk& walk,
                                              const WeekRunValues& values) {
  progress.show("@X0DSorting Highest scores.");
  std::vector<week_files::WinnerCandidate> candidates;
  for (std::size_t place = 0; place < roster.size(); ++place) {
    progress.show(".");
    const ScoringWalk::Standing& record = walk.of(place);
    if (record.week_points != values.week_high) continue;
    // A record without picks this week made no guesses for it either: it
    // takes part with none (0, under every total), never with figures left
    // from another week or carried in for the next.
    const Guesses guesses = record.scored ? *record.scored : Guesses{};
    candidates.push_back({record.name, guesses.total, guesses.home});
  }
  show_dots(progress, candidates.size());
  const auto on_total = tie_break_filter(candidates, TieBreakGuess::total, values.last_game_total);
  show_dots(progress, on_total.size());
  const auto on_home = tie_break_filter(on_total, TieBreakGuess::home, values.last_game_home_score);
  progress.show(".");
  if (on_home.empty()) return std::nullopt;
  return on_home.front().name;
}

// The winner on the screen, lastweek.vpm (empty without a winner) and, in
// week 1, high.vpm; the name for the winners by week ("NO ONE" without one).
std::string announce_weekly_winner(PoolState& state, RunProgress& progress,
                                   players::RecordIndex& index,
                                   const std::optional<std::string>& winner,
                                   const ScoringWalk& walk, const WeekRunValues& values) {
  door::files::DoorFiles& files = state.files;
  auto& session = state.session;
  if (!winner) {
    week_files::write_whole_file(files, week_files::kLastWeekWinnerFile, "");
    return week_files::kNoWinner;
  }
  const players::PlayerRecord& record = index.find_or_enrol(state, *winner);
  progress.new_line();
  progress.show_line("@X0EWe have a  @X8FWINNER!!!  @X0A " + *winner + " @X0Ewith @X0C" +
                     door::int_text(record.week_points) + " @X0EWins.");
  progress.new_line();
  // lastweek.vpm is shown as the winner's correct picks, so it holds them
  // without the bonus (10 right and the bonus of 3 are 13 points but 10
  // picks); a winner without picks this week had none right.
  const std::optional<Guesses> scored = walk.scored_guesses(*winner);
  const std::int16_t picks_right = scored ? scored->picks_right : std::int16_t{0};
  week_files::write_whole_file(files, week_files::kLastWeekWinnerFile,
                               week_files::format_leader_file(*winner, picks_right));
  if (session.config.current_week == 1) {
    week_files::write_leader(files, week_files::kSeasonLeaderFile, *winner, values.week_high);
  }
  return *winner;
}

// The teams' records, then the next week loaded or the season marked over.
void turn_the_week_over(PoolState& state, RunProgress& progress, players::RecordIndex& index) {
  progress.show("@X0DUpdating The Team Records");
  add_week_to_team_records(state, progress, index);
  progress.show_line(".");
  progress.show("@X0BLoading Next Week's Games");
  if (state.session.season_ending) {
    mark_season_over(state);
  } else {
    load_next_week(state, progress, index);
  }
  progress.show_line(".");
}

// viewold.vpm: the run's pick listing with the week's results and each
// player's points.
void write_view_results(PoolState& state, RunProgress& progress,
                        const std::vector<std::string>& roster, const ScoringWalk& walk,
                        const WeekRunValues& values, std::string_view listing) {
  door::files::DoorFiles& files = state.files;
  progress.show("@X0EWriting View Results");
  std::vector<std::int16_t> week_points;
  week_points.reserve(roster.size());
  for (std::size_t place = 0; place < roster.size(); ++place) {
    progress.show(".");
    week_points.push_back(walk.of(place).week_points);
  }
  week_files::write_whole_file_moved(
      files, standings::kViewOldFile,
      format_view_results(listing, door::files::read_whole_file(files, week_files::kResultsFile),
                          values.last_game_home_score, week_points));
}

// Before anything is changed: the changes are kept in memory from here to
// the commit, the next week file is read and the run's checks are made.
// Returns the visit's enrolment screens, silenced for the run.
players::EnrolmentPrompts* prepare_the_run(PoolState& state, RunProgress& progress) {
  door::files::DoorFiles& files = state.files;
  auto& session = state.session;
  // Everything the run writes is kept in memory and committed whole at the
  // end: a run cut short (a kill, a full disk, a fatal error) leaves every
  // file as it was, and the run made again scores the week once.
  files.begin_changes();
  // The next week file is read before anything is written: one that ends
  // the door (a count that is no number, say) then leaves every record and
  // standing as it was, and the run made again once it is fixed scores the
  // week once, not twice.
  if (!session.season_ending) {
    week_files::read_week_file(
        files,
        week_files::week_file_name(static_cast<std::int16_t>(session.config.current_week + 1)),
        week_files::kNextWeekLoad);
  }
  check_run_can_start(state, progress);
  // A lookup that has to enrol a name shows nothing during the run: the
  // new-player letter waits for a key, and no key is waited for under the
  // lock.
  return std::exchange(state.prompts, nullptr);
}

// In Auto-Magic mode the week's results are drawn; then results.tmp is the
// week's results either way.
void settle_the_results(PoolState& state, RunProgress& progress, players::RecordIndex& index,
                        WeekRunValues& values, RandomDraws* draws) {
  if (state.session.auto_magic()) {
    if (draws) {
      generate_results(state, progress, index, values, *draws);
    } else {
      SeededDraws clock_draws = clock_seeded_draws(state.files.clock());
      generate_results(state, progress, index, values, clock_draws);
    }
  }
  week_files::promote_results_entry(state.files);
}

// The winner, both standings ranked, the leader first, the winners by week.
void settle_the_standings(PoolState& state, RunProgress& progress, players::RecordIndex& index,
                          const std::vector<std::string>& roster, ScoringWalk& walk,
                          const WeekRunValues& values) {
  const auto& config = state.session.config;
  const std::string winner_name = announce_weekly_winner(
      state, progress, index, find_weekly_winner(progress, roster, walk, values), walk, values);
  if (walk.raw_scores && walk.raw_cash) {
    // What rank_standings does for each bulletin and put_leader_first for
    // the scores, on the walk's raw bulletins in memory; each is let go of
    // once ranked.
    auto ranked = [&](standings::StandingsKind kind, std::optional<std::string>& raw_kept) {
      const std::string raw = *std::exchange(raw_kept, std::nullopt);
      return standings::ranked_standings(state, kind, raw);
    };
    const std::string ranked_points = ranked(standings::StandingsKind::points, walk.raw_scores);
    week_files::write_whole_file_moved(state.files, config.cash_bulletin,
                                       ranked(standings::StandingsKind::cash, walk.raw_cash));
    const week_files::LeaderEntry leader =
        week_files::read_leader(state.files, week_files::kSeasonLeaderFile);
    week_files::write_whole_file_moved(state.files, config.scores_bulletin,
                                       move_leader_first(ranked_points, leader.name));
  } else {
    standings::rank_standings(state, standings::StandingsKind::points);
    standings::rank_standings(state, standings::StandingsKind::cash);
    put_leader_first(state);
  }

  week_files::add_weekly_winner(
      state.files,
      week_files::format_weekly_winner_line(winner_name, config.current_week, values.week_high),
      config.winners_bulletin);
}

// The run's work from the pick listing to the last file of the week, all of
// it among the changes kept for the commit.
void process_the_week(PoolState& state, RunProgress& progress, WeekRunValues& values,
                      RandomDraws* draws) {
  door::files::DoorFiles& files = state.files;
  auto& session = state.session;
  session.team_loading = false;
  progress.show_line("@X0DAnd away we go...");
  progress.show_line("@X8EProcessing");
  progress.show_line("@X0AGenerating Users Pick Screen");
  // One index serves the listing and the rest of the run: it is built after
  // the caller's record is saved, as the listing's own would be, and the
  // names the listing enrols join it. The listing is kept for the view of
  // the results; view.vpm, removed at the end of the run, is not written.
  players::save_player(state);
  players::RecordIndex index(state);
  std::vector<std::string> roster = players::read_roster(files);
  // When every roster name has a record of its own, the listing changes
  // nothing (it enrols no one), so it is made in the scoring walk, each
  // record listed just before it is scored, as it stood when the run
  // began: pool.vpm is walked once instead of twice. Otherwise the listing
  // is made first and the roster read again after it, as it may have grown.
  const bool one_walk = index.indexes_each_once(roster);
  std::string listing;
  std::string name_before_run;
  const std::int16_t listing_games = session.config.games_this_week;
  if (one_walk) {
    listing.reserve(1024 + 128 * roster.size());
    standings::append_pick_listing_heading(listing, session.config.current_week);
    // The record the listing would have left current.
    name_before_run =
        roster.empty() ? state.current.name : std::string(players::stored_form(roster.back()));
  } else {
    listing = standings::format_pick_listing(state, index);
    roster = players::read_roster(files);
    name_before_run = state.current.name;
  }
  progress.show_line("@X0FOpening Player Files");

  settle_the_results(state, progress, index, values, draws);
  ScoringWalk walk = score_every_player(state, progress, index, roster, values,
                                        one_walk ? &listing : nullptr, listing_games);
  settle_the_standings(state, progress, index, roster, walk, values);
  progress.show_line("@X0FClosing Player Files");

  turn_the_week_over(state, progress, index);

  index.find_or_enrol(state, name_before_run);
  write_view_results(state, progress, roster, walk, values, listing);

  index.find_or_enrol(state, session.own_name);
  files.remove(standings::kViewFile);
  // The Auto-Magic counter, full again, goes with the week it ran: a kill
  // after the commit must not leave it run out for a week already turned.
  if (session.auto_magic()) write_maint_file(files, session.days_to_new_games);
}

}  // namespace

bool run_weekly_processing(Visit& visit, WeekRunValues& values, RandomDraws* draws) {
  DoorRunProgress progress(visit.door);
  return run_weekly_processing(static_cast<PoolState&>(visit), progress, values, draws);
}

bool run_weekly_processing(PoolState& state, RunProgress& progress, WeekRunValues& values,
                           RandomDraws* draws) {
  door::files::DoorFiles& files = state.files;
  // The whole run holds the exclusive lock: no other node enrols, saves a
  // record or rewrites the configuration until the week is turned over.
  // Nodes that need the files meanwhile wait (their callers are told).
  door::files::FileLock held = files.lock_exclusive();
  if (catch_up_with_other_run(state)) {
    held.release();
    progress.show_line(kProcessedElsewhere);
    progress.wait_for_enter();
    return false;
  }
  players::EnrolmentPrompts* const prompts = prepare_the_run(state, progress);
  const std::int16_t week = state.session.config.current_week;
  process_the_week(state, progress, values, draws);
  files.note_change(week_run_entry(state, week, values));
  files.commit_changes();
  progress.show_line(".");
  progress.show_line("@X0ADoor Lock Disabled");
  progress.new_line();
  progress.show_line("@X0CMaintenance Complete");
  state.prompts = prompts;
  held.release();
  progress.wait_for_enter();
  return true;
}

}  // namespace pool::maintenance
