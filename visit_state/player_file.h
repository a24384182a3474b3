#pragma once
// The visit's operations on pool.vpm and the roster users.vpm: finding and
// enrolling players, saving the current record, adding the caller to the
// roster. They work on the PlayerStore and the roster under the locks
// between nodes; what the caller sees comes from visit.prompts.

#include "players/player_store.h"
#include "players/roster.h"
#include "visit_state/visit.h"

namespace pool::players {

// Sets the current record to the new-record values.
void blank_player(Visit& visit);

// Looks up session.lookup_name; on return the current record is that
// player's (or team's) and current_record_no its number. Enrols a missing
// name (a free "*" record is reused) unless session.report_missing is "Y":
// then the name is reported missing, report_missing becomes "0" and the
// current record is left as it was. A new record is written before its
// roster line, both under one exclusive lock.
void find_or_enrol_player(Visit& visit);

// Writes the current record to record current_record_no of pool.vpm, under
// the exclusive lock. No stale write-back: when a processing run on another
// node has scored the record since this visit read it (its weeks_scored on
// file moved on), nothing is written and the record on file becomes the
// current record instead.
void save_player(Visit& visit);

// true when on_file is the record as_read was read from, scored by a run
// since then.
bool scored_since_read(const PlayerRecord& on_file, const PlayerRecord& as_read);

// Adds session.own_name to users.vpm unless it is already there.
void add_to_roster(Visit& visit);

}  // namespace pool::players
