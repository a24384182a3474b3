#pragma once
// The listing of every player's picks: view.vpm for the current week (open
// to callers once picking is locked) and the viewing command behind the main
// menu's V, which otherwise shows last week's listing viewold.vpm.

#include <cstdint>
#include <string>

#include "players/player_record.h"
#include "visit_state/record_index.h"
#include "visit_state/visit.h"

namespace pool::standings {

inline constexpr const char* kViewFile = "view.vpm";
inline constexpr const char* kViewOldFile = "viewold.vpm";

// Lines 1 to 3 of view.vpm, without CR LF.
std::string view_title_line(std::int16_t week);
inline constexpr const char* kViewColumnsLine =
    "@X0D                Name      Wins Played A B C D E F G H I J K L M N PTS/HOME";

// A player's line, without CR LF. Picks show as stored, except that a
// player without picks shows fourteen "." and games past games_this_week
// show "." too.
std::string format_pick_line(const players::PlayerRecord& record, std::int16_t games_this_week);

// Writes view.vpm from the roster and the players' records (the caller's
// record is saved first). Changes no record; on return the current record
// is the last roster player's, so the caller reloads its own.
void list_all_picks(visit_state::PoolState& state);

// The listing's pieces as format_pick_listing puts them together: its three
// heading lines, and a player's line (format_pick_line), each with CR LF,
// appended to out.
void append_pick_listing_heading(std::string& out, std::int16_t week);
void append_pick_listing_line(std::string& out, const players::PlayerRecord& record,
                              std::int16_t games_this_week);

// The text list_all_picks writes to view.vpm, without writing it, the
// records found through index (a weekly run's, built under its lock, after
// the caller saved its record; the names enrolled join it): the weekly run
// keeps it for the view of the results.
std::string format_pick_listing(visit_state::PoolState& state, visit_state::RecordIndex& index);

// The viewing command; ends with the caller's own record loaded again.
void view_picks(visit_state::Visit& visit);

}  // namespace pool::standings
