#include "standings/pick_listing.h"

#include "files/text_file.h"
#include "files/text_reader.h"
#include "players/roster.h"
#include "visit_state/player_file.h"
#include "visit_state/record_index.h"
#include "visit_state/visit.h"

namespace pool::standings {

std::string view_title_line(std::int16_t week) {
  return "@X0E                   Listing of all player picks for Week " + std::to_string(week);
}

namespace {

// value after enough blanks to fill width (right_aligned, appended in place).
void append_right_aligned(std::string& line, std::string_view value, std::size_t width) {
  if (value.size() < width) line.append(width - value.size(), ' ');
  line += value;
}

}  // namespace

namespace {

// A player's line appended to out, without CR LF (see format_pick_line).
void append_pick_line(std::string& out, const players::PlayerRecord& record,
                      std::int16_t games_this_week) {
  const bool no_picks = record.picks[0] == " ";
  out += "$RED$";
  append_right_aligned(out, record.name, 25);
  out += "$WHITE$";
  append_right_aligned(out, std::to_string(record.season_points), 4);
  out += "$BLUE$";
  append_right_aligned(out, record.played, 5);
  out += "$GREEN$";
  for (int game = 0; game < players::kGames; ++game) {
    const std::string_view pick =
        (no_picks || game >= games_this_week)
            ? std::string_view(".")
            : std::string_view(record.picks[static_cast<std::size_t>(game)]);
    append_right_aligned(out, pick, game == 0 ? 5 : 2);
  }
  append_right_aligned(out, std::to_string(record.total_guess), 4);
  append_right_aligned(out, std::to_string(record.home_guess), 3);
}

}  // namespace

std::string format_pick_line(const players::PlayerRecord& record, std::int16_t games_this_week) {
  std::string line;
  line.reserve(128);
  append_pick_line(line, record, games_this_week);
  return line;
}

void list_all_picks(visit_state::PoolState& state) {
  visit_state::save_player(state, state.caller);
  // One shared hold for the whole listing: every record is read through
  // one descriptor, and no node changes a record half-way through.
  files::FileLock consistent = state.files.lock_shared();
  visit_state::RecordIndex index(state);
  files::write_whole_text_file_moved(state.files, kViewFile, format_pick_listing(state, index));
}

void append_pick_listing_heading(std::string& out, std::int16_t week) {
  files::append_line(out, view_title_line(week));
  files::append_line(out, "");
  files::append_line(out, kViewColumnsLine);
}

void append_pick_listing_line(std::string& out, const players::PlayerRecord& record,
                              std::int16_t games_this_week) {
  append_pick_line(out, record, games_this_week);
  out += "\r\n";
}

std::string format_pick_listing(visit_state::PoolState& state, visit_state::RecordIndex& index) {
  auto& session = state.session;
  files::FileLock consistent = state.files.lock_shared();
  const std::vector<std::string> roster = players::read_roster(state.files);
  // The listing is made in one buffer of about its size (a line is about
  // 110 bytes) and written whole.
  std::string view;
  view.reserve(1024 + 128 * roster.size());
  append_pick_listing_heading(view, session.config.current_week);
  for (const std::string& name : roster) {
    append_pick_listing_line(view, index.find_or_enrol(state, name, state.prompts).record,
                             session.config.games_this_week);
  }
  return view;
}

void view_picks(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  auto& session = visit.session;
  const auto& config = session.config;
  visit_state::clear_if_ansi(door, session);
  visit_state::save_player(visit, visit.caller);
  if (config.lock_state.is(session::LockState::unlocked)) {
    visit_state::clear_if_ansi(door, session);
    door.newline();
    if (!door.files().exists(kViewOldFile)) {
      door.display_line("@X0CNo games scheduled for last week.");
      door.newline();
      door.press_enter();
    } else {
      door.display("@X0ECurrent week picks may be viewed ");
      door.display_line(session.auto_magic() ? "@X0Eafter the results are computed."
                                             : "@X0Eafter the door is locked.");
      door.delay_ms(1500);
      visit_state::clear_if_ansi(door, session);
      door.display_file(kViewOldFile);
      door.press_enter();
    }
  } else if (config.lock_state.is(session::LockState::locked)) {
    door.display_line("@X0CStandby while I gather the data.");
    door.delay_ms(1000);
    list_all_picks(visit);
    visit_state::clear_if_ansi(door, session);
    door.display_file(kViewFile);
    door.press_enter();
  }
}

}  // namespace pool::standings
