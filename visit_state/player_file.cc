#include "visit_state/player_file.h"

#include <string>

#include "players/appended_enrolment.h"
#include "visit_state/record_merge.h"

namespace pool::visit_state {

void blank_player(PoolState& state) { state.current = players::blank_record(); }

namespace {

// Notes the hold in which as_stored now matches the file, when the lock is
// held exclusively (no other node can write before that hold ends).
void note_stored_hold(PoolState& state) {
  const files::DoorFiles& files = state.files;
  state.as_stored_hold =
      files.holds_exclusive_lock() ? std::optional<std::uint64_t>(files.hold()) : std::nullopt;
}

}  // namespace

std::optional<FoundPlayer> find_player(files::DoorFiles& files, std::string_view lookup_name,
                                       std::optional<std::int32_t> hint) {
  players::NameLookup lookup = players::PlayerStore(files).find(lookup_name, hint);
  if (!lookup.found) return std::nullopt;
  return FoundPlayer{std::move(lookup.record), *lookup.found};
}

players::PlayerRecord& make_current(PoolState& state, FoundPlayer found) {
  state.current = std::move(found.record);
  state.current_record_no = found.record_no;
  state.as_stored = state.current;
  note_stored_hold(state);
  return state.current;
}

players::PlayerRecord& find_or_enrol_player(PoolState& state, std::string_view lookup_name,
                                            KnownPlace known) {
  files::DoorFiles& files = state.files;
  // The record this visit last read or wrote is where the name is looked
  // for first (the caller's own record, reloaded after every walk).
  std::optional<std::int32_t> hint = known.at;
  if (!hint && state.as_stored && state.as_stored->name == players::stored_form(lookup_name)) {
    hint = state.current_record_no;
  }
  if (!known.absent) {
    if (std::optional<FoundPlayer> found = find_player(files, lookup_name, hint)) {
      return make_current(state, std::move(*found));
    }
  }

  players::PlayerStore store(files);
  players::PlayerRecord record = players::blank_record();
  record.name = std::string(players::stored_form(lookup_name));
  bool created = false;
  std::int32_t record_no = 0;
  {
    // The slot is chosen, the record written and its roster line added in
    // one hold of the lock, so no node takes the same slot, and whole: a
    // full disk or a kill leaves both files as they were or both written,
    // never a record without its roster line. The caller's own name (the
    // roster line is his) is appended to both files when they are as this
    // door left them; otherwise the two are one group of changes.
    files::FileLock held = files.lock_exclusive();
    std::optional<players::AppendedEnrolment> appended;
    if (record.name == players::stored_form(state.session.own_name)) {
      appended = players::enrol_by_append(files, record, state.session.own_name);
    }
    if (appended) {
      record_no = appended->record_no;
      created = appended->created;
      if (!created) {
        if (std::optional<players::PlayerRecord> theirs = store.read(record_no)) {
          record = std::move(*theirs);
        }
        if (!appended->on_roster) add_to_roster(state);
      }
    } else {
      files.begin_changes();
      record_no = store.enrol(record, &created);
      if (!created) {
        // Another node enrolled the name meanwhile: that record is the one.
        if (std::optional<players::PlayerRecord> theirs = store.read(record_no)) {
          record = std::move(*theirs);
        }
      }
      add_to_roster(state);
      files.commit_changes();
    }
  }
  make_current(state, FoundPlayer{std::move(record), record_no});
  // The letter and its $1000 only once the files hold them.
  if (state.prompts) {
    state.prompts->enrolled(lookup_name);
    state.prompts->after_enrolment();
  }
  return state.current;
}

bool scored_since_read(const players::PlayerRecord& on_file, const players::PlayerRecord& as_read) {
  return on_file.name == as_read.name && on_file.weeks_scored != as_read.weeks_scored;
}

bool save_player(PoolState& state, players::PlayerStore* through) {
  files::DoorFiles& files = state.files;
  files::FileLock held = files.lock_exclusive();
  // Within the exclusive hold in which the record was read or last written
  // (a whole processing run is one), the file holds what as_stored does.
  const bool unchanged_on_file = state.as_stored_hold && *state.as_stored_hold == files.hold();
  if (state.as_stored && !unchanged_on_file) {
    std::optional<players::PlayerRecord> on_file =
        players::PlayerStore(files).read(state.current_record_no);
    if (on_file && scored_since_read(*on_file, *state.as_stored)) {
      // A processing run on another node scored this record after the
      // visit read it. What the visit holds belongs to the week that run
      // closed (its picks were scored as they stood on file, and a wager
      // placed since never left the cash on file), so the scored record
      // is kept and becomes the current one.
      state.current = std::move(*on_file);
      state.as_stored = state.current;
      note_stored_hold(state);
      return false;
    }
    if (on_file && on_file->name == state.as_stored->name && *on_file != *state.as_stored) {
      // Another visit of this player (the same caller on another node)
      // wrote the record since this visit read it: only what this visit
      // changed goes over the record as it now stands.
      state.current = merge_record(*state.as_stored, state.current, *on_file);
    }
  }
  players::PlayerStore own_store(files);
  (through ? *through : own_store).write(state.current_record_no, state.current);
  state.as_stored = state.current;
  note_stored_hold(state);
  return true;
}

void add_to_roster(PoolState& state) {
  players::add_roster_name(state.files, state.session.own_name);
}

}  // namespace pool::visit_state
