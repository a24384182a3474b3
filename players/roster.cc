#include "players/roster.h"

#include <optional>

#include "files/text_file.h"
#include "files/text_reader.h"
#include "players/player_record.h"
#include "players/player_store.h"

namespace pool::players {

namespace {

// users.vpm's bytes; nothing when it is missing.
std::optional<std::string> roster_text(files::DoorFiles& files) {
  if (!files.exists(kRosterFile)) return std::nullopt;
  return files::read_whole_file(files, kRosterFile);
}

// Calls each with every name of the roster text in order.
template <typename Each>
void for_each_name(std::string_view text, Each&& each) {
  files::TextReader reader(text);
  while (!reader.at_end()) each(reader.read_line_view(kNameLength));
}

bool holds(std::string_view text, std::string_view key) {
  files::TextReader reader(text);
  while (!reader.at_end()) {
    if (reader.read_line_view(kNameLength) == key) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> read_roster(files::DoorFiles& files) {
  files::FileLock consistent = files.lock_shared();
  std::vector<std::string> names;
  if (const std::optional<std::string> text = roster_text(files)) {
    names.reserve(files::count_line_feeds(*text) + 1);
    for_each_name(*text, [&](std::string_view line) { names.emplace_back(line); });
  }
  return names;
}

std::size_t roster_size(files::DoorFiles& files) {
  files::FileLock consistent = files.lock_shared();
  std::size_t names = 0;
  if (const std::optional<std::string> text = roster_text(files)) {
    for_each_name(*text, [&](std::string_view) { ++names; });
  }
  return names;
}

bool add_roster_name(files::DoorFiles& files, std::string_view name) {
  const std::string_view key = stored_form(name);
  // Most visits find the name there: a shared look first. No node is
  // changing the roster now, so a users.bak seen here is left over. (A
  // caller who holds the lock already, an enrolment, looks once below.)
  if (!files.holds_lock()) {
    files::FileLock consistent = files.lock_shared();
    const std::optional<std::string> text = roster_text(files);
    if (text && holds(*text, key)) {
      if (files.exists(kRosterBackup)) files.remove(kRosterBackup);
      return false;
    }
  }
  files::FileLock held = files.lock_exclusive();
  const std::optional<std::string> text = roster_text(files);
  if (text && holds(*text, key)) {
    if (files.exists(kRosterBackup)) files.remove(kRosterBackup);
    return false;
  }
  if (files.exists(kRosterBackup)) files.remove(kRosterBackup);
  // Every line as read (cut to 25 characters, ending in CR LF), then the
  // new name.
  std::string lines;
  if (text) {
    lines.reserve(text->size() + name.size() + 2);
    for_each_name(*text, [&](std::string_view line) { files::append_line(lines, line); });
  }
  files::append_line(lines, name);
  files::TextFile backup(files);
  backup.assign(kRosterBackup);
  backup.create();
  backup.write(lines);
  backup.close();
  // The rename replaces users.vpm in one step, so no other node ever finds
  // the roster missing or half written.
  files.rename(kRosterBackup, kRosterFile);
  return true;
}

}  // namespace pool::players
