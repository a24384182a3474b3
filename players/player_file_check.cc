#include "players/player_file_check.h"

#include <unordered_set>

#include "files/text_file.h"
#include "files/text_reader.h"
#include "players/player_record.h"
#include "players/player_store.h"
#include "players/roster.h"

namespace pool::players {

namespace {

constexpr char kCtrlZ = 0x1a;
constexpr const char* kTeamMark = "A";  // picks position 1 of a team's record

std::string hex_byte(unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0x0f];
}

bool control_byte(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The one-letter fields of a record: the three pick arrays, then played.
std::optional<std::string> letter_field_damage(std::string_view record, std::size_t offset,
                                               std::string_view field) {
  const auto length = static_cast<unsigned char>(record[offset]);
  if (length > 1) return std::string(field) + " has a length of " + std::to_string(length);
  if (length == 1) {
    const auto letter = static_cast<unsigned char>(record[offset + 1]);
    if (control_byte(letter) || letter >= 0x80) {
      return std::string(field) + " holds the byte " + hex_byte(letter);
    }
  }
  return std::nullopt;
}

// The name a torn last record starts with, as far as the bytes hold it, and
// whether they hold all of it.
std::string torn_name(std::string_view tail, bool* whole) {
  const auto length = static_cast<unsigned char>(tail[0]);
  const std::size_t have = std::min<std::size_t>(length, tail.size() - 1);
  *whole = have == length;
  return std::string(tail.substr(1, have));
}

}  // namespace

std::optional<std::string> roster_damage(std::string_view bytes) {
  const std::size_t end = bytes.find(kCtrlZ);
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  int line = 1;
  std::size_t line_start = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == '\n' || (byte == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')) {
      if (at == line_start) {
        return std::string(kRosterFile) + ": line " + std::to_string(line) +
               " is empty; every line holds a player's name";
      }
      if (byte == '\r') ++at;
      ++line;
      line_start = at + 1;
      continue;
    }
    if (control_byte(byte)) {
      return std::string(kRosterFile) + ": line " + std::to_string(line) + " holds the byte " +
             hex_byte(byte) + ", which no name holds";
    }
  }
  if (line_start < bytes.size()) {
    return std::string(kRosterFile) + ": the last line (line " + std::to_string(line) +
           ") is cut short: it has no line end";
  }
  return std::nullopt;
}

std::optional<std::string> record_damage(std::string_view record) {
  if (record.size() != kRecordSize) {
    return "the record is not " + std::to_string(kRecordSize) + " bytes";
  }
  const auto length = static_cast<unsigned char>(record[layout::name]);
  if (length > kNameLength) return "the name has a length of " + std::to_string(length);
  for (std::size_t i = 1; i <= length; ++i) {
    const auto byte = static_cast<unsigned char>(record[layout::name + i]);
    if (control_byte(byte)) return "the name holds the byte " + hex_byte(byte);
  }
  const struct {
    std::size_t offset;
    const char* field;
  } arrays[] = {{layout::picks, "a pick"},
                {layout::last_picks, "a last week's pick"},
                {layout::next_picks, "a next week's pick"}};
  for (const auto& array : arrays) {
    for (int game = 0; game < kGames; ++game) {
      if (auto damage = letter_field_damage(record, array.offset + 2 * game, array.field)) {
        return damage;
      }
    }
  }
  return letter_field_damage(record, layout::played, "the played mark");
}

std::string listed_names(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size() && i < kNamesListed; ++i) {
    if (i > 0) out += ", ";
    out += names[i];
  }
  if (names.size() > kNamesListed) {
    out += " and " + std::to_string(names.size() - kNamesListed) + " more";
  }
  return out;
}

PlayerFileCheck check_player_file(const std::optional<std::string>& pool_bytes,
                                  const std::vector<std::string>& roster,
                                  const std::vector<std::string>& team_names) {
  PlayerFileCheck check;
  const std::string where = std::string(kPlayerFile) + ": ";
  std::unordered_set<std::string> on_roster;
  for (const std::string& name : roster) on_roster.insert(std::string(stored_form(name)));
  std::unordered_set<std::string> teams;
  for (const std::string& team : team_names) teams.insert(upper(stored_form(team)));

  const std::string_view bytes = pool_bytes ? std::string_view(*pool_bytes) : std::string_view();
  const std::size_t whole = bytes.size() / kRecordSize;
  if (!roster.empty() && whole == 0) {
    check.damage = where + (pool_bytes ? "the file holds no record" : "the file is missing") +
                   ", but " + std::string(kRosterFile) + " names " + std::to_string(roster.size()) +
                   (roster.size() == 1 ? " player" : " players");
    return check;
  }

  std::unordered_set<std::string> with_record;
  for (std::size_t number = 0; number < whole; ++number) {
    const std::string_view bytes_of = bytes.substr(number * kRecordSize, kRecordSize);
    if (auto damage = record_damage(bytes_of)) {
      check.damage = where + "record " + std::to_string(number + 1) + " of " +
                     std::to_string(whole) + " is no record the door writes: " + *damage;
      return check;
    }
    const std::optional<PlayerRecord> record = decode_record(bytes_of);
    if (record->name == "*") continue;
    with_record.insert(record->name);
    const bool team = record->picks[0] == kTeamMark || teams.contains(upper(record->name));
    if (!team && !on_roster.contains(record->name)) check.off_roster.push_back(record->name);
  }

  if (const std::string_view tail = bytes.substr(whole * kRecordSize); !tail.empty()) {
    bool whole_name = false;
    const std::string name = torn_name(tail, &whole_name);
    for (const std::string& line : roster) {
      const std::string_view key = stored_form(line);
      const bool same = whole_name ? key == name : key.starts_with(name) && !name.empty();
      if (same && !with_record.contains(std::string(key))) {
        check.damage = where + "the file ends inside the record of " + std::string(key) +
                       ", a player on " + kRosterFile + " (" + std::to_string(tail.size()) +
                       " of its " + std::to_string(kRecordSize) + " bytes are there)";
        return check;
      }
    }
  }

  std::unordered_set<std::string> seen;
  for (const std::string& line : roster) {
    const std::string key(stored_form(line));
    if (!with_record.contains(key) && seen.insert(key).second) check.missing.push_back(key);
  }
  if (check.missing.size() > 1) {
    check.damage = where +
                   (check.missing.size() == on_roster.size()
                        ? "none of the " + std::to_string(on_roster.size()) + " players of " +
                              kRosterFile + " has a record: "
                        : std::to_string(check.missing.size()) + " players of " + kRosterFile +
                              " have no record: ") +
                   listed_names(check.missing);
  }
  return check;
}

PlayerFileCheck check_player_files(door::files::DoorFiles& files,
                                   const std::vector<std::string>& team_names) {
  std::string roster_bytes;
  std::optional<std::string> pool_bytes;
  {
    door::files::FileLock consistent = files.lock_shared();
    if (files.exists(kRosterFile)) roster_bytes = door::files::read_whole_file(files, kRosterFile);
    if (files.exists(kPlayerFile)) pool_bytes = door::files::read_whole_file(files, kPlayerFile);
  }
  if (auto damage = roster_damage(roster_bytes)) files.fatal(*damage);
  std::vector<std::string> roster;
  door::files::TextReader reader(roster_bytes);
  while (!reader.at_end()) roster.push_back(reader.read_line(kNameLength));
  PlayerFileCheck check = check_player_file(pool_bytes, roster, team_names);
  if (check.damage) files.fatal(*check.damage);
  return check;
}

}  // namespace pool::players
