#pragma once
// The visit's operations on pool.vpm and the roster users.vpm: finding and
// enrolling players (each look-up hands out a PlayerHandle), saving a
// handle's record, adding the caller to the roster. They work on the
// PlayerStore and the roster under the locks between nodes; what the caller
// sees comes from the prompts a look-up is given.

#include <cstdint>
#include <optional>
#include <string_view>

#include "players/player_store.h"
#include "players/roster.h"
#include "visit_state/enrolment_prompts.h"
#include "visit_state/player_handle.h"
#include "visit_state/pool_state.h"

namespace pool::visit_state {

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

// The handle of found, as just read from pool.vpm (within the hold of the
// lock it was read in, when that is exclusive).
PlayerHandle handle_of(const files::DoorFiles& files, FoundPlayer found);

// Finds lookup_name and enrols it when it is missing (a free "*" record is
// reused), and returns its handle. A new record and its roster line are one
// change under one exclusive lock, written whole or not at all (a group of
// changes, DoorFiles::begin_changes); the prompts (the visit's screens;
// nullptr: silent) come once they are.
//
// known: what a walk over pool.vpm just made found of the name (the check
// of the files at the start of a visit): the number of its record, tried
// first, or that no record held it, so the look-up goes straight to the
// enrolment (whose look-up under the exclusive lock finds a record another
// node made meanwhile); or only a number to try first (where the record
// was when last seen).
struct KnownPlace {
  std::optional<std::int32_t> at;
  bool absent = false;
};
PlayerHandle find_or_enrol_player(PoolState& state, std::string_view lookup_name,
                                  EnrolmentPrompts* prompts, KnownPlace known = {});

// Writes handle.record to record handle.number of pool.vpm, under the
// exclusive lock. No stale write-back: when a processing run on another
// node has scored the record since the handle's look-up read it (its
// weeks_scored on file moved on), nothing is written and the handle takes
// the record on file instead. When another visit of the player wrote the
// record since, what was changed through the handle is merged over the
// record on file (record_merge.h) and the merged record is written and
// becomes the handle's. Either way the handle is then as the file holds it.
// true when the record was written; false when the scored record was kept.
// through: the store a walk keeps open (RecordIndex::save), passed in the
// open; nullptr: the save opens pool.vpm itself.
bool save_player(PoolState& state, PlayerHandle& handle, players::PlayerStore* through = nullptr);

// true when on_file is the record as_read was read from, scored by a run
// since then.
bool scored_since_read(const players::PlayerRecord& on_file, const players::PlayerRecord& as_read);

// Adds session.own_name to users.vpm unless it is already there.
void add_to_roster(PoolState& state);

}  // namespace pool::visit_state
