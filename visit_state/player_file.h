#pragma once
// The visit's operations on pool.vpm and the roster users.vpm: finding and
// enrolling players, saving the current record, adding the caller to the
// roster. They work on the PlayerStore and the roster under the locks
// between nodes; what the caller sees comes from state.prompts.

#include <cstdint>
#include <optional>
#include <string_view>

#include "players/player_store.h"
#include "players/roster.h"
#include "visit_state/pool_state.h"

namespace pool::visit_state {

// Sets the current record to the new-record values.
void blank_player(PoolState& state);

// A record of pool.vpm and its number.
struct FoundPlayer {
  players::PlayerRecord record;
  std::int32_t record_no = 0;
};

// The player (or team) lookup_name names in pool.vpm: its first record in
// file order, or nothing when it is missing. Only reads: neither the file nor
// any visit changes. A hint is the number where the name is looked for
// first (see PlayerStore::find).
std::optional<FoundPlayer> find_player(files::DoorFiles& files, std::string_view lookup_name,
                                       std::optional<std::int32_t> hint = std::nullopt);

// Makes found the visit's current record, as read from pool.vpm.
players::PlayerRecord& make_current(PoolState& state, FoundPlayer found);

// Finds lookup_name and enrols it when it is missing (a free "*" record is
// reused); the record becomes the visit's current record, current_record_no
// its number, and is returned. A new record and its roster line are one
// change under one exclusive lock, written whole or not at all (a group of
// changes, DoorFiles::begin_changes); the prompts come once they are.
//
// known: what a walk over pool.vpm just made found of the name (the check
// of the files at the start of a visit): the number of its record, tried
// first, or that no record held it, so the look-up goes straight to the
// enrolment (whose look-up under the exclusive lock finds a record another
// node made meanwhile).
struct KnownPlace {
  std::optional<std::int32_t> at;
  bool absent = false;
};
players::PlayerRecord& find_or_enrol_player(PoolState& state, std::string_view lookup_name,
                                            KnownPlace known = {});

// Writes the current record to record current_record_no of pool.vpm, under
// the exclusive lock. No stale write-back: when a processing run on another
// node has scored the record since this visit read it (its weeks_scored on
// file moved on), nothing is written and the record on file becomes the
// current record instead. When another visit of the player wrote the record
// since, what this visit changed is merged over the record on file
// (record_merge.h) and the merged record is written and becomes current.
// true when the record was written; false when the scored record was kept.
// through: the store a walk keeps open (RecordIndex::save), passed in the
// open; nullptr: the save opens pool.vpm itself.
bool save_player(PoolState& state, players::PlayerStore* through = nullptr);

// true when on_file is the record as_read was read from, scored by a run
// since then.
bool scored_since_read(const players::PlayerRecord& on_file, const players::PlayerRecord& as_read);

// Adds session.own_name to users.vpm unless it is already there.
void add_to_roster(PoolState& state);

}  // namespace pool::visit_state
