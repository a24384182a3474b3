#include "visit_state/player_file.h"

#include <string>

#include "players/appended_enrolment.h"
#include "visit_state/record_merge.h"

namespace pool::visit_state {

namespace {

// Notes the hold in which as_stored now matches the file, when the lock is
// held exclusively (no other node can write before that hold ends).
void note_stored_hold(const files::DoorFiles& files, PlayerHandle& handle) {
  handle.hold =
      files.holds_exclusive_lock() ? std::optional<std::uint64_t>(files.hold()) : std::nullopt;
}

}  // namespace

std::optional<FoundPlayer> find_player(files::DoorFiles& files, std::string_view lookup_name,
                                       std::optional<std::int32_t> hint) {
  players::NameLookup lookup = players::PlayerStore(files).find(lookup_name, hint);
  if (!lookup.found) return std::nullopt;
  return FoundPlayer{std::move(lookup.record), *lookup.found};
}

PlayerHandle handle_of(const files::DoorFiles& files, FoundPlayer found) {
  PlayerHandle handle;
  handle.record = std::move(found.record);
  handle.number = found.record_no;
  handle.as_stored = handle.record;
  note_stored_hold(files, handle);
  return handle;
}

PlayerHandle find_or_enrol_player(PoolState& state, std::string_view lookup_name,
                                  EnrolmentPrompts* prompts, KnownPlace known) {
  files::DoorFiles& files = state.files;
  if (!known.absent) {
    if (std::optional<FoundPlayer> found = find_player(files, lookup_name, known.at)) {
      return handle_of(files, std::move(*found));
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
  PlayerHandle handle = handle_of(files, FoundPlayer{std::move(record), record_no});
  // The letter and its $1000 only once the files hold them.
  if (prompts) {
    prompts->enrolled(lookup_name);
    prompts->after_enrolment();
  }
  return handle;
}

bool scored_since_read(const players::PlayerRecord& on_file, const players::PlayerRecord& as_read) {
  return on_file.name == as_read.name && on_file.weeks_scored != as_read.weeks_scored;
}

bool save_player(PoolState& state, PlayerHandle& handle, players::PlayerStore* through) {
  files::DoorFiles& files = state.files;
  files::FileLock held = files.lock_exclusive();
  // Within the exclusive hold in which the record was read or last written
  // (a whole processing run is one), the file holds what as_stored does.
  const bool unchanged_on_file = handle.hold && *handle.hold == files.hold();
  if (handle.as_stored && !unchanged_on_file) {
    std::optional<players::PlayerRecord> on_file = players::PlayerStore(files).read(handle.number);
    if (on_file && scored_since_read(*on_file, *handle.as_stored)) {
      // A processing run on another node scored this record after the
      // handle's look-up read it. What the handle holds belongs to the week
      // that run closed (its picks were scored as they stood on file, and a
      // wager placed since never left the cash on file), so the scored
      // record is kept and becomes the handle's.
      handle.record = std::move(*on_file);
      handle.as_stored = handle.record;
      note_stored_hold(files, handle);
      return false;
    }
    if (on_file && on_file->name == handle.as_stored->name && *on_file != *handle.as_stored) {
      // Another visit of this player (the same caller on another node)
      // wrote the record since it was read: only what was changed through
      // this handle goes over the record as it now stands.
      handle.record = merge_record(*handle.as_stored, handle.record, *on_file);
    }
  }
  players::PlayerStore own_store(files);
  (through ? *through : own_store).write(handle.number, handle.record);
  handle.as_stored = handle.record;
  note_stored_hold(files, handle);
  return true;
}

void add_to_roster(PoolState& state) {
  players::add_roster_name(state.files, state.session.own_name);
}

}  // namespace pool::visit_state
