#include "maintenance/weekly_processing.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "files/text_file.h"
#include "maintenance/door_run_progress.h"
#include "maintenance/maint_file.h"
#include "maintenance/other_node_run.h"
#include "maintenance/run_log_entry.h"
#include "maintenance/run_start_checks.h"
#include "maintenance/settle_week.h"
#include "players/player_index.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "standings/pick_listing.h"
#include "visit_state/player_file.h"
#include "visit_state/record_merge.h"
#include "week_files/season_ledger.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"

namespace pool::maintenance {
namespace {

// Before anything is changed: the next week file is read and the run's
// checks are made. Returns the next week, nothing at the season's end.
std::optional<week_files::WeekFile> prepare_the_run(visit_state::PoolState& state,
                                                    RunProgress& progress) {
  files::DoorFiles& files = state.files;
  auto& session = state.session;
  // The next week file is read before anything is written: one that ends
  // the door (a count that is no number, say) then leaves every record and
  // standing as it was, and the run made again once it is fixed scores the
  // week once, not twice.
  std::optional<week_files::WeekFile> next_week;
  if (!session.season_ending) {
    next_week = week_files::read_week_file(
        files,
        week_files::week_file_name(static_cast<std::int16_t>(session.config.current_week + 1)),
        week_files::kNextWeekLoad);
  }
  check_run_can_start(state, progress);
  return next_week;
}

// Everything the settlement reads, from the files and the visit.
WeekInputs load_the_week(visit_state::PoolState& state,
                         std::optional<week_files::WeekFile> next_week, const WeekRunValues& values,
                         RandomDraws* draws) {
  files::DoorFiles& files = state.files;
  const auto& session = state.session;
  const auto& config = session.config;
  WeekInputs in;
  in.config = config;
  in.week = config.current_week;
  in.games = config.games_this_week;
  in.bonus = config.bonus_points;
  in.min_games = config.min_games;
  in.reset_to_home = config.reset_picks.is(session::ResetPicks::home);
  in.auto_magic = session.auto_magic();
  in.season_ending = session.season_ending;
  in.bulletins_one_file =
      files.resolve_name(config.scores_bulletin) == files.resolve_name(config.cash_bulletin);
  in.config_file_name = state.config_file_name;
  in.roster = players::read_roster(files);
  in.own_name = session.own_name;
  const std::string_view own = players::stored_form(session.own_name);
  in.own_name_on_roster =
      std::any_of(in.roster.begin(), in.roster.end(),
                  [&](const std::string& name) { return players::stored_form(name) == own; });
  if (!in.auto_magic)
    in.results_entry = files::read_whole_file(files, week_files::kResultsEntryFile);
  in.draws = draws;
  in.results_file_exists = files.exists(week_files::kResultsFile);
  in.values = values;
  in.teams_text = files::read_whole_file(files, week_files::kTeamsFile);
  in.next_week = std::move(next_week);
  in.weekly_winners_text = files::read_whole_file(files, week_files::kWeeklyWinnersFile);
  if (files.exists(week_files::kLedgerFile)) {
    in.ledger_text = files::read_whole_file(files, week_files::kLedgerFile);
  }
  return in;
}

// The settlement's progress, drawn.
void show_progress(RunProgress& progress, const WeekOutcome& outcome, const WeekInputs& in) {
  for (const ProgressStep& step : outcome.progress) {
    switch (step.kind) {
      case ProgressStep::Kind::text:
        progress.show(step.text);
        break;
      case ProgressStep::Kind::line:
        progress.show_line(step.text);
        break;
      case ProgressStep::Kind::new_line:
        progress.new_line();
        break;
      case ProgressStep::Kind::wait:
        progress.wait_ms(step.count);
        break;
      case ProgressStep::Kind::dots:
        for (std::int32_t i = 0; i < step.count; ++i) progress.show(".");
        break;
      case ProgressStep::Kind::computing: {
        std::string line;
        auto computing = [&](const std::string& name) {
          line.assign("@X0EComputing @X0A");
          line += name;
          progress.show_line(line);
        };
        for (const std::string& name : in.roster) computing(name);
        for (const std::string& name : outcome.roster_added) computing(name);
        break;
      }
    }
  }
}

// The outcome's files staged for the commit, pool.vpm's from pool; true
// when the caller's name was added to the roster.
bool stage_the_outcome(visit_state::PoolState& state, WeekOutcome& outcome, std::string& pool) {
  files::DoorFiles& files = state.files;
  for (FileChange& change : outcome.changes) {
    switch (change.kind) {
      case FileChange::Kind::write:
        week_files::write_whole_file_moved(files, change.name, std::move(change.bytes_or_target));
        break;
      case FileChange::Kind::remove:
        files.remove(change.name);
        break;
      case FileChange::Kind::rename:
        files.rename(change.name, change.bytes_or_target);
        break;
      case FileChange::Kind::write_pool:
        // The last change: the settled records are let go of with it.
        week_files::write_whole_file_moved(files, change.name, std::exchange(pool, {}));
        break;
    }
  }
  return outcome.add_own_name_to_roster && players::add_roster_name(files, state.session.own_name);
}

// The caller's record as the visit holds it, put in its place in pool's
// bytes by the rule of save_player (player_file.h): a record another
// node's run scored since the visit read it is kept, and what another
// visit of the player wrote meanwhile is merged. false, with nothing done,
// when the record has no place in pool.
bool put_own_record(const files::DoorFiles& files, visit_state::PlayerHandle& own,
                    std::string& pool) {
  const std::int32_t n = own.number;
  const std::size_t at = static_cast<std::size_t>(n) * players::kRecordSize;
  if (n < 0 || at + players::kRecordSize > pool.size()) return false;
  const bool unchanged_on_file = own.hold && *own.hold == files.hold();
  if (own.as_stored && !unchanged_on_file) {
    const std::optional<players::PlayerRecord> on_file =
        players::decode_record(std::string_view(pool).substr(at, players::kRecordSize));
    if (on_file && visit_state::scored_since_read(*on_file, *own.as_stored)) {
      own.record = *on_file;
      own.as_stored = own.record;
      return true;
    }
    if (on_file && on_file->name == own.as_stored->name && *on_file != *own.as_stored) {
      own.record = visit_state::merge_record(*own.as_stored, own.record, *on_file);
    }
  }
  pool.replace(at, players::kRecordSize, players::encode_record(own.record));
  own.as_stored = own.record;
  return true;
}

// What the run leaves besides its files: the names on the roster, and
// pool.idx's bytes for the records and roster it wrote.
struct WeekLeft {
  std::size_t roster_names = 0;
  std::optional<std::string> index;
};

// The run's work from the pick listing to the last file of the week, all of
// it among the changes kept for the commit.
WeekLeft process_the_week(visit_state::PoolState& state, RunProgress& progress,
                          WeekRunValues& values, RandomDraws* draws,
                          std::optional<week_files::WeekFile> next_week) {
  files::DoorFiles& files = state.files;
  auto& session = state.session;
  session.team_loading = false;
  std::optional<SeededDraws> clock_draws;
  if (session.auto_magic() && !draws) {
    draws = &clock_draws.emplace(clock_seeded_draws(files.clock()));
  }
  // Everything the settlement reads is read before the changes begin (the
  // exclusive lock is held: no other node changes a file meanwhile), so
  // that no file is copied in among them to be read, pool.vpm least of all:
  // it is read once, whole, and settled in memory.
  const WeekInputs in = load_the_week(state, std::move(next_week), values, draws);
  std::string pool = files::read_whole_file(files, players::kPlayerFile);
  // Everything the run writes is kept in memory and committed whole at the
  // end: a run cut short (a kill, a full disk, a fatal error) leaves every
  // file as it was, and the run made again scores the week once.
  files.begin_changes();
  // results.tmp is promoted to results.vpm by the run: without one, the
  // promotion ends the door naming it, as it always has.
  if (!session.auto_magic() && !files.exists(week_files::kResultsEntryFile)) {
    week_files::promote_results_entry(files);
  }
  // The caller's record goes in with the others (saved the visit's way when
  // it has no place in the file yet).
  if (!put_own_record(files, state.caller, pool)) {
    visit_state::save_player(state, state.caller);
    pool = files::read_whole_file(files, players::kPlayerFile);
  }
  WeekOutcome outcome = settle_week(in, pool);
  show_progress(progress, outcome, in);
  if (outcome.fatal) files.fatal(*outcome.fatal);
  std::optional<players::PlayerRecord> own;
  const auto own_at = static_cast<std::size_t>(outcome.own_record_no) * players::kRecordSize;
  if (outcome.own_record_no >= 0 && own_at + players::kRecordSize <= pool.size()) {
    own = players::decode_record(std::string_view(pool).substr(own_at, players::kRecordSize));
  }
  WeekLeft left;
  // The index is made before the settled records are let go of with
  // pool.vpm's change.
  left.index = players::index_for(pool, in.roster,
                                  outcome.add_own_name_to_roster
                                      ? std::optional<std::string_view>(session.own_name)
                                      : std::nullopt);
  left.roster_names = in.roster.size() + (stage_the_outcome(state, outcome, pool) ? 1 : 0);
  session.config = outcome.config;
  values = outcome.values;
  files.remove(standings::kViewFile);
  // The Auto-Magic counter, full again, goes with the week it ran: a kill
  // after the commit must not leave it run out for a week already turned.
  if (session.auto_magic()) write_maint_file(files, session.days_to_new_games);
  // The caller's own record is current again, as the run left it.
  if (own) {
    state.caller = visit_state::handle_of(
        files, visit_state::FoundPlayer{std::move(*own), outcome.own_record_no});
  }
  return left;
}

}  // namespace

bool run_weekly_processing(visit_state::Visit& visit, WeekRunValues& values, RandomDraws* draws) {
  DoorRunProgress progress(visit.door);
  return run_weekly_processing(static_cast<visit_state::PoolState&>(visit), progress, values,
                               draws);
}

bool run_weekly_processing(visit_state::PoolState& state, RunProgress& progress,
                           WeekRunValues& values, RandomDraws* draws) {
  files::DoorFiles& files = state.files;
  // The whole run holds the exclusive lock: no other node enrols, saves a
  // record or rewrites the configuration until the week is turned over.
  // Nodes that need the files meanwhile wait (their callers are told).
  files::FileLock held = files.lock_exclusive();
  if (catch_up_with_other_run(state)) {
    held.release();
    progress.show_line(kProcessedElsewhere);
    progress.wait_for_enter();
    return false;
  }
  std::optional<week_files::WeekFile> next_week = prepare_the_run(state, progress);
  const std::int16_t week = state.session.config.current_week;
  const WeekLeft left = process_the_week(state, progress, values, draws, std::move(next_week));
  files.note_change(week_run_entry(state, week, values, left.roster_names));
  files.commit_changes();
  // The run checked the player files whole before it began and leaves them
  // as it wrote them: the next visit finds its caller through a fresh index
  // instead of checking them whole again.
  players::install_index(files, left.index);
  progress.show_line(".");
  progress.show_line("@X0ADoor Lock Disabled");
  progress.new_line();
  progress.show_line("@X0CMaintenance Complete");
  held.release();
  progress.wait_for_enter();
  return true;
}

}  // namespace pool::maintenance
