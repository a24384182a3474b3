#include "players/player_file_check.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <unordered_set>

#include "files/letter_case.h"
#include "files/text_file.h"
#include "files/text_reader.h"
#include "players/player_record.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "players/unwritten_figures.h"

namespace pool::players {

namespace {

constexpr char kCtrlZ = 0x1a;
constexpr const char* kTeamMark = "A";  // picks position 1 of a team's record

std::string hex_byte(unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0x0f];
}

bool control_byte(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

using files::upper;

// A one-letter field as the door writes it: a length of 0 or 1, a
// printable letter. (The quick test of every field of every record; the
// text of what is wrong is made only for a field that fails it.)
bool letter_field_sound(std::string_view record, std::size_t offset) {
  const auto length = static_cast<unsigned char>(record[offset]);
  if (length > 1) return false;
  if (length == 0) return true;
  const auto letter = static_cast<unsigned char>(record[offset + 1]);
  return !control_byte(letter) && letter < 0x80;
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

namespace {

// Every field record_damage looks at is as the door writes it. One pass
// without a branch per field, since it runs for every record of the file at
// every visit; record_damage says what is wrong only when this fails.
bool record_sound(std::string_view record) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());
  const unsigned length = bytes[RecordLayout::name];
  if (length > kNameLength) return false;
  unsigned bad = 0;
  for (unsigned i = 1; i <= length; ++i) {
    bad |= static_cast<unsigned>(control_byte(bytes[RecordLayout::name + i]));
  }
  // A letter field: a length of 0, or of 1 and a letter from 0x20 to 0x7E.
  auto letter_bad = [bytes](std::size_t offset) {
    const unsigned field_length = bytes[offset];
    const unsigned letter = bytes[offset + 1];
    return static_cast<unsigned>(field_length > 1) |
           static_cast<unsigned>(field_length == 1 && (letter < 0x20 || letter >= 0x7f));
  };
  for (std::size_t game = 0; game < static_cast<std::size_t>(kGames); ++game) {
    bad |= letter_bad(RecordLayout::picks + 2 * game) |
           letter_bad(RecordLayout::last_picks + 2 * game) |
           letter_bad(RecordLayout::next_picks + 2 * game);
  }
  bad |= letter_bad(RecordLayout::played);
  return bad == 0;
}

}  // namespace

std::optional<std::string> record_damage(std::string_view record) {
  if (record.size() != kRecordSize) {
    return "the record is not " + std::to_string(kRecordSize) + " bytes";
  }
  if (record_sound(record)) return std::nullopt;
  const auto length = static_cast<unsigned char>(record[RecordLayout::name]);
  if (length > kNameLength) return "the name has a length of " + std::to_string(length);
  for (std::size_t i = 1; i <= length; ++i) {
    const auto byte = static_cast<unsigned char>(record[RecordLayout::name + i]);
    if (control_byte(byte)) return "the name holds the byte " + hex_byte(byte);
  }
  const struct {
    std::size_t offset;
    const char* field;
  } arrays[] = {{RecordLayout::picks, "a pick"},
                {RecordLayout::last_picks, "a last week's pick"},
                {RecordLayout::next_picks, "a next week's pick"}};
  for (const auto& array : arrays) {
    for (int game = 0; game < kGames; ++game) {
      const std::size_t offset = array.offset + 2 * game;
      if (!letter_field_sound(record, offset)) {
        return letter_field_damage(record, offset, array.field);
      }
    }
  }
  if (letter_field_sound(record, RecordLayout::played)) return std::nullopt;
  return letter_field_damage(record, RecordLayout::played, "the played mark");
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

namespace {

// The check of pool.vpm, fed its whole records in file order (in one piece
// or in many) and then its torn tail. The records are compared on their raw
// bytes (record_damage has made sure each name is at most 25 bytes) and
// walked beside the roster: the door adds a player's record and then his
// roster line, so records and roster lines mostly come in the same order
// and a name matched there needs no look-up. The sets are built only for
// what does not match so; nothing of a matched record is kept.
class RecordWalk {
 public:
  // keys: the roster's names as stored (each cut to 25).
  RecordWalk(std::vector<std::string_view> keys, const std::vector<std::string>& team_names,
             std::size_t whole, bool roster_missing, std::string_view look_for = {},
             bool figures = false)
      : whole_(whole),
        roster_missing_(roster_missing),
        look_for_(look_for),
        figures_(figures),
        keys_(std::move(keys)),
        key_matched_(keys_.size(), false) {
    for (const std::string& team : team_names) teams_.insert(upper(stored_form(team)));
  }

  // One whole record; false (check.damage set) when it is damaged.
  bool add(std::string_view record, PlayerFileCheck& check) {
    const std::size_t number = records_++;
    if (auto damage = record_damage(record)) {
      check.damage = where() + "record " + std::to_string(number + 1) + " of " +
                     std::to_string(whole_) + " is no record the door writes: " + *damage;
      return false;
    }
    const std::string_view name = record.substr(
        RecordLayout::name + 1, static_cast<unsigned char>(record[RecordLayout::name]));
    if (name == "*") return true;
    if (figures_) {
      if (auto figure = unwritten_figure(record); figure && !teams_.contains(upper(name))) {
        check.unwritten.push_back(std::string(name) + " (" + *figure + ")");
      }
    }
    if (!look_for_.empty() && !check.looked_for_at && name == look_for_) {
      check.looked_for_at = static_cast<std::int32_t>(number);
    }
    if (next_key_ < keys_.size() && keys_[next_key_] == name) {
      key_matched_[next_key_++] = true;
      return true;
    }
    const bool team_mark =
        record[RecordLayout::picks] == 1 && record[RecordLayout::picks + 1] == *kTeamMark;
    unmatched_.push_back(
        {std::string(name), team_mark || (!teams_.empty() && teams_.contains(upper(name)))});
    return true;
  }

  // After the last whole record: the torn tail (maybe empty) and the roster.
  void finish(std::string_view tail, PlayerFileCheck& check) {
    if (keys_.empty()) {
      // No roster while pool.vpm holds players: a visit would write the
      // roster afresh with its one name, and the run would score nobody else.
      const auto players = static_cast<std::size_t>(std::count_if(
          unmatched_.begin(), unmatched_.end(),
          [](const Unmatched& record) { return !record.team && !record.name.empty(); }));
      if ((check.damage = empty_roster_damage(roster_missing_, players))) return;
    }
    if (!look_for_.empty()) {
      check.looked_for_on_roster = std::find(keys_.begin(), keys_.end(), look_for_) != keys_.end();
    }
    for (const Unmatched& record : unmatched_) {
      if (record.team) continue;
      if (!on_roster_) on_roster_.emplace(keys_.begin(), keys_.end());
      if (!on_roster_->contains(record.name)) check.off_roster.push_back(record.name);
    }
    if (!tail.empty()) {
      bool whole_name = false;
      const std::string name = torn_name(tail, &whole_name);
      for (const std::string_view key : keys_) {
        const bool same = whole_name ? key == name : key.starts_with(name) && !name.empty();
        if (same && !has_record(key)) {
          check.damage = where() + "the file ends inside the record of " + std::string(key) +
                         ", a player on " + kRosterFile + " (" + std::to_string(tail.size()) +
                         " of its " + std::to_string(kRecordSize) + " bytes are there)";
          return;
        }
      }
    }
    std::unordered_set<std::string_view> seen;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (key_matched_[i] || has_record(keys_[i])) continue;
      if (seen.insert(keys_[i]).second) check.missing.emplace_back(keys_[i]);
    }
    if (check.missing.size() > 1) {
      if (!on_roster_) on_roster_.emplace(keys_.begin(), keys_.end());
      check.damage = where() +
                     (check.missing.size() == on_roster_->size()
                          ? "none of the " + std::to_string(on_roster_->size()) + " players of " +
                                kRosterFile + " has a record: "
                          : std::to_string(check.missing.size()) + " players of " + kRosterFile +
                                " have no record: ") +
                     listed_names(check.missing);
    }
  }

 private:
  struct Unmatched {
    std::string name;
    bool team = false;
  };
  static std::string where() { return std::string(kPlayerFile) + ": "; }
  bool has_record(std::string_view key) {
    if (!with_record_) {
      with_record_.emplace();
      for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (key_matched_[i]) with_record_->insert(keys_[i]);
      }
      for (const Unmatched& record : unmatched_) with_record_->insert(record.name);
    }
    return with_record_->contains(key);
  }

  std::size_t whole_;
  bool roster_missing_;
  std::string_view look_for_;
  bool figures_ = false;
  std::size_t records_ = 0;
  std::vector<std::string_view> keys_;  // the roster's names as stored
  std::vector<bool> key_matched_;
  std::size_t next_key_ = 0;
  std::unordered_set<std::string> teams_;
  std::vector<Unmatched> unmatched_;  // in file order
  std::optional<std::unordered_set<std::string_view>> on_roster_;
  std::optional<std::unordered_set<std::string_view>> with_record_;
};

// The damage of a pool.vpm without a whole record while the roster names
// players; nothing otherwise.
std::optional<std::string> empty_file_damage(bool missing, std::size_t roster_names,
                                             std::size_t whole) {
  if (roster_names == 0 || whole > 0) return std::nullopt;
  return std::string(kPlayerFile) + ": " +
         (missing ? "the file is missing" : "the file holds no record") + ", but " + kRosterFile +
         " names " + std::to_string(roster_names) + (roster_names == 1 ? " player" : " players");
}

constexpr std::size_t kCheckRecords = 256;  // records per read of pool.vpm

}  // namespace

std::optional<std::string> empty_roster_damage(bool missing, std::size_t player_records) {
  if (player_records == 0) return std::nullopt;
  return std::string(kRosterFile) + ": " +
         (missing ? "the file is missing" : "the file holds no name") + ", but " + kPlayerFile +
         " holds " + std::to_string(player_records) +
         (player_records == 1 ? " player record" : " player records") +
         " (poolsetup roster rebuilds the roster from them)";
}

PlayerFileCheck check_player_file(const std::optional<std::string>& pool_bytes,
                                  const std::vector<std::string>& roster,
                                  const std::vector<std::string>& team_names, bool roster_missing) {
  PlayerFileCheck check;
  const std::string_view bytes = pool_bytes ? std::string_view(*pool_bytes) : std::string_view();
  const std::size_t whole = bytes.size() / kRecordSize;
  if ((check.damage = empty_file_damage(!pool_bytes, roster.size(), whole))) return check;
  std::vector<std::string_view> keys;
  keys.reserve(roster.size());
  for (const std::string& name : roster) keys.push_back(stored_form(name));
  RecordWalk walk(std::move(keys), team_names, whole, roster_missing);
  for (std::size_t number = 0; number < whole; ++number) {
    if (!walk.add(bytes.substr(number * kRecordSize, kRecordSize), check)) return check;
  }
  walk.finish(bytes.substr(whole * kRecordSize), check);
  return check;
}

PlayerFileCheck check_player_files(files::DoorFiles& files,
                                   const std::vector<std::string>& team_names,
                                   std::string_view look_for, bool figures) {
  files::FileLock consistent = files.lock_shared();
  std::string roster_bytes;
  // A directory in the roster's place is read (and named as a directory),
  // not taken for a missing roster.
  const bool roster_missing =
      !files.exists(kRosterFile) && !files.system().is_directory(files.resolve_name(kRosterFile));
  if (!roster_missing) roster_bytes = files::read_whole_file(files, kRosterFile);
  if (auto damage = roster_damage(roster_bytes)) files.fatal(*damage);
  std::vector<std::string_view> keys;  // views of roster_bytes
  files::TextReader reader(roster_bytes);
  while (!reader.at_end()) keys.push_back(reader.read_line_view(kNameLength));

  // pool.vpm a few records at a time: a large board's file is never held
  // whole.
  PlayerFileCheck check;
  look_for = stored_form(look_for);
  check.looked = !look_for.empty();
  const std::string path = files.resolve_name(kPlayerFile);
  files::Result<files::UniqueFd> opened = files.open_shared(path, O_RDONLY, "open");
  const bool missing = !opened.ok() && opened.error_number() == ENOENT;
  if (!opened.ok() && !missing) files.fatal_file("open", path);
  const files::UniqueFd fd = opened.ok() ? std::move(*opened) : files::UniqueFd();
  files::FileSystem& system = files.system();
  const std::int64_t size = fd ? system.size(fd.get()) : 0;
  const std::size_t whole = size > 0 ? static_cast<std::size_t>(size) / kRecordSize : 0;
  if ((check.damage = empty_file_damage(missing, keys.size(), whole))) files.fatal(*check.damage);
  RecordWalk walk(std::move(keys), team_names, whole, roster_missing, look_for, figures);
  std::string chunk;
  auto read = [&](std::size_t offset, std::size_t bytes) {
    chunk.clear();
    if (const files::Status status =
            system.read_at(fd.get(), static_cast<std::int64_t>(offset), bytes, &chunk);
        !status.ok()) {
      files.report_error(status.error_number(), path, "read");
      files.fatal_file("read", path);
    }
  };
  for (std::size_t first = 0; first < whole; first += kCheckRecords) {
    const std::size_t count = std::min(kCheckRecords, whole - first);
    read(first * kRecordSize, count * kRecordSize);
    const std::size_t got = chunk.size() / kRecordSize;
    for (std::size_t i = 0; i < got; ++i) {
      if (!walk.add(std::string_view(chunk).substr(i * kRecordSize, kRecordSize), check)) {
        files.fatal(*check.damage);
      }
    }
  }
  chunk.clear();
  if (fd && static_cast<std::size_t>(size) > whole * kRecordSize) {
    read(whole * kRecordSize, static_cast<std::size_t>(size) - whole * kRecordSize);
  }
  walk.finish(chunk, check);
  if (check.damage) files.fatal(*check.damage);
  return check;
}

}  // namespace pool::players
