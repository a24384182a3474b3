#include "maintenance/automatic_cycle.h"

#include "maintenance/hall_of_fame.h"
#include "maintenance/maint_file.h"
#include "maintenance/run_log_entry.h"
#include "maintenance/season_reset.h"
#include "maintenance/week_run_values.h"
#include "maintenance/weekly_processing.h"
#include "services/number_text.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"

namespace pool::maintenance {
namespace {

constexpr std::int16_t kClosedSeasonWeek = 18;
constexpr std::int16_t kLastSeasonWeek = 17;

// A run that cannot load the next week fails after scoring everyone, and
// the counter, still run out, would score the week again at every visit:
// the missing file is reported before anything is scored.
void refuse_without_next_week(visit_state::Visit& visit) {
  if (visit.session.season_ending) return;
  const week_files::NextWeek next = week_files::next_week_file_name(visit.session.config);
  if (visit.door.files().exists(next.file_name)) return;
  visit.door.fatal_error(next.file_name + ": the games of week " + services::int_text(next.number) +
                         " are missing; week " +
                         services::int_text(visit.session.config.current_week) + " was not run");
}

}  // namespace

void automatic_cycle_check(visit_state::Visit& visit, const WeekRun& run_week) {
  services::DoorServices& door = visit.door;
  session::Session& session = visit.session;
  if (session.auto_magic()) {
    // A counter filled with a negative cycle never rises above 0, so every
    // returning caller's visit would run a week.
    if (session.config.cycle_days < 0) {
      door.fatal_error(door.config_file_name() +
                       ": line 19: " + services::int_text(session.config.cycle_days) +
                       " days between weeks; 0 is manual mode, Auto-Magic needs 1 or more");
    }
    read_maint_file(visit);  // created full when it is missing
    const std::int32_t today = services::digits_value(door.date_yymmdd());
    const bool counted = today > session.maint_date;
    if (counted) {
      --session.days_to_new_games;
      session.maint_date = today;
    }
    if (session.days_to_new_games > 0) {
      if (counted) write_maint_file(door.files(), session.days_to_new_games);
    } else {
      // The counter that ran out is not written down by itself: the run of
      // the week (or the season's end) writes maint.vpm, full again, in the
      // commit of its own changes, so a kill leaves either the counter as
      // it was, to run out again at the next visit, with the week not run,
      // or the week run and the counter full. When another node turned the
      // week first, its commit wrote it.
      session.days_to_new_games = session.config.cycle_days;
      session.season_ending = false;
      door.display_line("@X0EPlease wait, maintenance in progress");
      if (session.config.current_week >= kClosedSeasonWeek) {
        // The season was closed by the run of its last week: it goes into
        // the hall of fame and the next one starts; no week is run now.
        // Both in one hold of the lock and one commit, after the check of
        // another node: two nodes at the season's end at once merge the
        // champion once, and a kill leaves the old season or the new.
        files::DoorFiles& files = door.files();
        files::FileLock held = files.lock_exclusive();
        if (!another_node_reset_first(visit)) {
          files.begin_changes();
          const std::string champion =
              week_files::read_leader(files, week_files::kSeasonLeaderFile).name;
          const std::string money_leader =
              week_files::read_leader(files, week_files::kCashLeaderFile).name;
          update_hall_of_fame(visit);
          files.note_change(season_end_entry(visit, champion, money_leader));
          season_reset(visit);
          files.commit_changes();
        }
      } else {
        if (session.config.current_week >= kLastSeasonWeek) session.season_ending = true;
        run_week(visit);
      }
      session.maint_date = services::digits_value(door.date_yymmdd());
    }
  }
  session.team_loading = false;
}

void automatic_cycle_check(visit_state::Visit& visit) {
  automatic_cycle_check(visit, [](visit_state::Visit& running) {
    refuse_without_next_week(running);
    WeekRunValues values;
    run_weekly_processing(running, values);
  });
}

}  // namespace pool::maintenance
