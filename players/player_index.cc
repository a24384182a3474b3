/*
 * Finds a player's record number by name through a hash table kept in a file, and keeps a stamp of
 * the state of pool.vpm, the roster and the index for which that table was made. The table holds
 * hashes and record numbers but no names, so a lookup reads the record itself to confirm a hit.
 * Functions that change the index write the stamp last, because it takes in the index's own
 * identity, and remove it when a step fails. The lookup does not ask whether the stamp holds; that
 * is left to the caller.
 */
#include "players/player_index.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "files/commit_journal.h"
#include "files/whole_file.h"
#include "players/player_record.h"
#include "players/player_store.h"
#include "players/roster.h"

namespace pool::players {

namespace {

constexpr std::string_view kStampHeading = "POOLDOOR STAMP 1";
constexpr std::string_view kIndexMagic = "POOLIDX1";
// Magic in bytes 0 to 7, three counts at 8, 12 and 16, zeros from 20, and at 28 the CRC of all
// before it.
constexpr std::size_t kHeaderBytes = 32;
// A slot is the record number followed by the word slot_word makes.
constexpr std::size_t kSlotBytes = 8;
constexpr std::size_t kBlockSlots = 8;   // slots read at once while probing
constexpr std::size_t kRosterTail = 64;  // bytes of users.vpm the stamp's CRC covers
constexpr std::size_t kNameField = 26;   // a record's length byte and name
constexpr std::int32_t kFreeSlot = -1;
constexpr std::uint32_t kOnRoster = 1;

// Reads the lowest byte first whatever the machine's own order: 01 02 00 00 gives 513. The cast to
// unsigned char keeps bytes from 0x80 up from being sign-extended over the higher ones. The caller
// sees to it that four bytes are there.
std::uint32_t get32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) {
    bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
  }
}

// The stored name of a record's first bytes, as decode_record reads it.
std::string_view name_field(std::string_view field) {
  if (field.empty()) return {};
  // The length is held to kNameLength and to the bytes at hand: a length byte of 200 gives at most
  // 25 letters, and a field of 10 bytes at most 9. The result points into field, which must
  // outlive it.
  const std::size_t length =
      std::min<std::size_t>(static_cast<unsigned char>(field[0]), kNameLength);
  return field.substr(1, std::min(length, field.size() - 1));
}

// A failed open gives an empty descriptor and drops the reason, so callers test the descriptor
// alone.
files::UniqueFd open_file(files::DoorFiles& files, const char* name, int flags) {
  files::Result<files::UniqueFd> fd = files.system().open(files.resolve_name(name), flags);
  return fd.ok() ? std::move(*fd) : files::UniqueFd();
}

// fstat of the file and the CRC-32 of its tail bytes at tail_offset(size).
template <typename TailOffset>
bool identify_file(files::DoorFiles& files, const char* name, files::FileIdentity* identity,
                   std::uint32_t* tail, std::size_t tail_size, TailOffset tail_offset) {
  files::UniqueFd fd = open_file(files, name, O_RDONLY);
  if (!fd || files.system().identify(fd.get(), identity) != 0) return false;
  if (!tail) return true;
  // A negative offset means there is no tail to read. The CRC is then that of no bytes, so an
  // empty file still has an identity and is no failure.
  const std::int64_t offset = tail_offset(identity->size);
  std::string bytes;
  if (offset >= 0 && identity->size > 0 &&
      !files.system().read_at(fd.get(), offset, tail_size, &bytes).ok()) {
    return false;
  }
  *tail = files::crc32_of(bytes);
  return true;
}

struct IndexHeader {
  std::uint32_t slots = 0;
  std::uint32_t names = 0;
  std::uint32_t free_records = 0;
};

// The CRC goes in last, since it covers the magic, the counts and the zeros before it.
std::string format_header(const IndexHeader& header) {
  std::string bytes(kHeaderBytes, '\0');
  std::copy(kIndexMagic.begin(), kIndexMagic.end(), bytes.begin());
  put32(bytes, 8, header.slots);
  put32(bytes, 12, header.names);
  put32(bytes, 16, header.free_records);
  put32(bytes, 28, files::crc32_of(std::string_view(bytes).substr(0, 28)));
  return bytes;
}

// The header of the open index, when it holds and the file has the size
// its slots give.
std::optional<IndexHeader> read_header(files::DoorFiles& files, int fd) {
  std::string bytes;
  if (!files.system().read_at(fd, 0, kHeaderBytes, &bytes).ok() || bytes.size() != kHeaderBytes) {
    return std::nullopt;
  }
  const std::string_view view(bytes);
  if (view.substr(0, 8) != kIndexMagic || get32(view, 28) != files::crc32_of(view.substr(0, 28))) {
    return std::nullopt;
  }
  IndexHeader header{get32(view, 8), get32(view, 12), get32(view, 16)};
  // The probes wrap with slots - 1 as a mask, which works only for a power of two: 64 & 63 is 0,
  // but 96 & 95 is 64.
  const bool power_of_two = header.slots != 0 && (header.slots & (header.slots - 1)) == 0;
  // At most half the slots may be taken, so that probes meet a free one. The product is made in 64
  // bits because a large count doubled in 32 bits could wrap and pass. The size must fit exactly:
  // 64 slots need 32 + 512 = 544 bytes.
  if (!power_of_two || 2 * static_cast<std::uint64_t>(header.names) > header.slots ||
      files.system().size(fd) !=
          static_cast<std::int64_t>(kHeaderBytes + header.slots * kSlotBytes)) {
    return std::nullopt;
  }
  return header;
}

std::int64_t slot_offset(std::size_t slot) {
  return static_cast<std::int64_t>(kHeaderBytes + slot * kSlotBytes);
}

// Gives the smallest power of two, from 64 up, with room for twice the names and two more: 31
// names fit in 64 slots, 32 need 66 and get 128.
std::size_t slots_for(std::size_t names) {
  std::size_t slots = 64;
  while (slots < 2 * names + 2) slots *= 2;
  return slots;
}

// Puts a slot's bytes at the first free slot of its hash in table (the
// slots' bytes, all of them).
void place_slot(std::string& table, std::size_t slots, std::int32_t number, std::uint32_t word) {
  // Compares no names, so the caller must know that the name is not in the table yet. The loop
  // ends only at a free slot, so the table must have one.
  const std::size_t mask = slots - 1;
  for (std::size_t at = (word >> 1) & mask;; at = (at + 1) & mask) {
    if (static_cast<std::int32_t>(get32(table, at * kSlotBytes)) == kFreeSlot) {
      put32(table, at * kSlotBytes, static_cast<std::uint32_t>(number));
      put32(table, at * kSlotBytes + 4, word);
      return;
    }
  }
}

std::string empty_table(std::size_t slots) {
  std::string table(slots * kSlotBytes, '\0');
  // All bits set reads back as kFreeSlot, -1. Left at zero, a slot would look taken by record 0.
  for (std::size_t at = 0; at < slots; ++at) put32(table, at * kSlotBytes, 0xFFFFFFFFu);
  return table;
}

// A slot's word: the hash shifted up one, the roster bit below it.
std::uint32_t slot_word(std::uint32_t hash, bool on_roster) {
  // The shift drops the hash's top bit, so lookups compare 31 bits. Hash 5 becomes 11 on the
  // roster and 10 off it.
  return (hash << 1) | (on_roster ? kOnRoster : 0);
}

}  // namespace

// The 32-bit FNV-1a hash over the bytes as they stand, so case counts. Its values are stored in
// the index file: after a change here, names in an existing index would no longer be found.
std::uint32_t index_hash(std::string_view stored_name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : stored_name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// Writes the heading, thirteen figures and the CRC of that text, parted by single spaces.
// parse_stamp reads the figures in this same order, so the two must change together. The time of
// pool.vpm is not among them.
std::string format_stamp(const PlayerFilesStamp& stamp) {
  std::string line(kStampHeading);
  auto add = [&line](auto figure) { line += " " + std::to_string(figure); };
  add(stamp.pool.device);
  add(stamp.pool.inode);
  add(stamp.pool.size);
  add(stamp.pool_tail);
  add(stamp.roster.device);
  add(stamp.roster.inode);
  add(stamp.roster.size);
  add(stamp.roster.modified_ns);
  add(stamp.roster_tail);
  add(stamp.index.device);
  add(stamp.index.inode);
  add(stamp.index.size);
  add(stamp.index.modified_ns);
  char check[9];
  std::snprintf(check, sizeof check, "%08x", files::crc32_of(line));
  return line + " " + check + "\n";
}

std::optional<PlayerFilesStamp> parse_stamp(std::string_view text) {
  if (!text.starts_with(kStampHeading) || !text.ends_with('\n')) return std::nullopt;
  const std::size_t last = text.rfind(' ');
  // The heading has spaces of its own. A last space inside it means that no figures follow, and
  // the substr past the heading below would be out of range.
  if (last == std::string_view::npos || last < kStampHeading.size()) return std::nullopt;
  const std::string_view line = text.substr(0, last);
  char check[9];
  std::snprintf(check, sizeof check, "%08x", files::crc32_of(line));
  // The rest must be exactly eight lower-case hex digits and the line end, so a stamp cut short or
  // added to is refused.
  if (text.substr(last + 1) != std::string(check) + "\n") return std::nullopt;
  std::string_view rest = line.substr(kStampHeading.size());
  // Takes one space and one number off the front of rest. from_chars accepts no leading blank or
  // plus sign and fails on a number too large for the field's type.
  auto next = [&rest](auto* figure) {
    if (!rest.starts_with(' ')) return false;
    rest.remove_prefix(1);
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), *figure);
    if (error != std::errc() || end == rest.data()) return false;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return true;
  };
  PlayerFilesStamp stamp;
  const bool read = next(&stamp.pool.device) && next(&stamp.pool.inode) && next(&stamp.pool.size) &&
                    next(&stamp.pool_tail) && next(&stamp.roster.device) &&
                    next(&stamp.roster.inode) && next(&stamp.roster.size) &&
                    next(&stamp.roster.modified_ns) && next(&stamp.roster_tail) &&
                    next(&stamp.index.device) && next(&stamp.index.inode) &&
                    next(&stamp.index.size) && next(&stamp.index.modified_ns);
  if (!read || !rest.empty()) return std::nullopt;
  return stamp;
}

std::optional<PlayerFilesStamp> stamp_player_files(files::DoorFiles& files) {
  PlayerFilesStamp stamp;
  const bool pool = identify_file(
      files, kPlayerFile, &stamp.pool, &stamp.pool_tail, kNameField, [](std::int64_t size) {
        // Finds the start of the last whole record, whose length byte and name the stamp covers.
        // 924 bytes are 3 records and give 616; so do 1000, since a torn rest does not count.
        // Without a whole record there is no tail.
        const std::int64_t whole = size / static_cast<std::int64_t>(kRecordSize);
        return whole > 0 ? (whole - 1) * static_cast<std::int64_t>(kRecordSize) : -1;
      });
  // Set to 0 because the stamp's text leaves this time out. What counts for pool.vpm is its
  // device, inode, size and last name, so a new modification time alone does not end the stamp.
  stamp.pool.modified_ns = 0;
  // Each step runs only if the one before succeeded, and a file that cannot be opened means no
  // stamp at all. A roster shorter than 64 bytes is covered from its start.
  const bool roster = pool && identify_file(files, kRosterFile, &stamp.roster, &stamp.roster_tail,
                                            kRosterTail, [](std::int64_t size) {
                                              return std::max<std::int64_t>(
                                                  0, size - static_cast<std::int64_t>(kRosterTail));
                                            });
  const bool index = roster && identify_file(files, kIndexFile, &stamp.index, nullptr, 0,
                                             [](std::int64_t) { return -1; });
  if (!index) return std::nullopt;
  return stamp;
}

bool stamp_holds(files::DoorFiles& files) {
  files::UniqueFd fd = open_file(files, kStampFile, O_RDONLY);
  if (!fd) return false;
  std::string text;
  if (!files.system().read_all(fd.get(), &text).ok()) return false;
  const std::optional<PlayerFilesStamp> written = parse_stamp(text);
  if (!written) return false;
  const std::optional<PlayerFilesStamp> now = stamp_player_files(files);
  // If one of the three files cannot be identified now, the stamp does not hold, whatever it says.
  return now && *now == *written;
}

// Takes the files as they are at this moment, so it must come after the last write to any of them.
// It takes no lock itself; install_index and add_to_index call it under theirs.
void write_stamp(files::DoorFiles& files) {
  const std::optional<PlayerFilesStamp> now = stamp_player_files(files);
  if (!now) {
    forget_stamp(files);
    return;
  }
  files::UniqueFd fd = open_file(files, kStampFile, O_WRONLY | O_CREAT | O_TRUNC);
  // A stamp that could not be written whole does not parse: the next visit
  // checks the files.
  if (!fd || !files.system().write_all(fd.get(), format_stamp(*now)).ok()) forget_stamp(files);
}

// Without the file stamp_holds answers false, so removing it is how a failed step withdraws the
// index from use.
void forget_stamp(files::DoorFiles& files) {
  if (files.exists(kStampFile)) files.remove(kStampFile);
}

// Each early return of the untouched result means that the index gave no answer, which is not the
// same as absent. Absent is set only on reaching a free slot, and found only after the name was
// read from pool.vpm.
IndexedName look_up_indexed(files::DoorFiles& files, std::string_view stored_name) {
  IndexedName result;
  files::UniqueFd index = open_file(files, kIndexFile, O_RDONLY);
  files::UniqueFd pool = open_file(files, kPlayerFile, O_RDONLY);
  if (!index || !pool) return result;
  const std::optional<IndexHeader> header = read_header(files, index.get());
  if (!header) return result;
  const std::int64_t pool_size = files.system().size(pool.get());
  // The division leaves out a torn last record, so a slot that points at it is refused below.
  const std::int64_t records = pool_size / static_cast<std::int64_t>(kRecordSize);
  const std::uint32_t hash = index_hash(stored_name);
  const std::size_t mask = header->slots - 1;
  std::size_t at = hash & mask;
  std::string block;
  for (std::size_t probed = 0; probed < header->slots;) {
    // A block stops at the table's end instead of wrapping: with 64 slots and a start at 61 it
    // reads three slots, and the next block begins at 0.
    const std::size_t count = std::min(kBlockSlots, header->slots - at);
    block.clear();
    if (!files.system().read_at(index.get(), slot_offset(at), count * kSlotBytes, &block).ok() ||
        block.size() != count * kSlotBytes) {
      return result;
    }
    for (std::size_t i = 0; i < count; ++i, ++probed) {
      const auto number = static_cast<std::int32_t>(get32(block, i * kSlotBytes));
      const std::uint32_t word = get32(block, i * kSlotBytes + 4);
      // A name is placed at the first free slot from its hash on, and no code here frees a slot
      // again, so the name cannot stand further along.
      if (number == kFreeSlot) {
        result.answer = IndexedName::Answer::absent;
        return result;
      }
      if ((word >> 1) != (hash & 0x7FFFFFFFu)) continue;
      if (number < 0 || number >= records) return result;  // not this pool.vpm's index
      std::string field;
      if (!files.system()
               .read_at(pool.get(),
                        static_cast<std::int64_t>(number) * static_cast<std::int64_t>(kRecordSize),
                        kNameField, &field)
               .ok()) {
        return result;
      }
      const std::string_view on_file = name_field(field);
      if (on_file == stored_name) {
        result.answer = IndexedName::Answer::found;
        result.record_no = number;
        result.on_roster = (word & kOnRoster) != 0;
        return result;
      }
      // Another name of the same hash, or an index that does not agree.
      if ((index_hash(on_file) & 0x7FFFFFFFu) != (hash & 0x7FFFFFFFu)) return result;
    }
    at = (at + count) & mask;
  }
  // Every slot was probed without meeting a free one or the name, so there is no answer.
  return result;
}

// Reads the header alone. Nothing is returned, rather than 0, when the index cannot be opened or
// its header does not hold.
std::optional<std::uint32_t> indexed_free_records(files::DoorFiles& files) {
  files::UniqueFd index = open_file(files, kIndexFile, O_RDONLY);
  if (!index) return std::nullopt;
  const std::optional<IndexHeader> header = read_header(files, index.get());
  if (!header) return std::nullopt;
  return header->free_records;
}

// The position in records is the record number, so free records must be in the list too. Where two
// records hold one name the first is mapped and the later one skipped.
std::string format_index(const std::vector<IndexEntry>& records) {
  IndexHeader header;
  // Sized by all records, free and repeated ones included, so the table is never more than half
  // full: 40 records ask for 82 slots and get 128.
  const std::size_t slots = slots_for(records.size());
  header.slots = static_cast<std::uint32_t>(slots);
  std::string table = empty_table(slots);
  const std::size_t mask = slots - 1;
  for (std::size_t number = 0; number < records.size(); ++number) {
    const IndexEntry& entry = records[number];
    if (entry.name == "*") {
      ++header.free_records;
      continue;
    }
    const std::uint32_t hash = index_hash(entry.name);
    const std::uint32_t word = slot_word(hash, entry.on_roster);
    bool mapped = false;  // a record before this one holds the name
    std::size_t at = hash & mask;
    for (;; at = (at + 1) & mask) {
      const auto held = static_cast<std::int32_t>(get32(table, at * kSlotBytes));
      if (held == kFreeSlot) break;
      // Equal hashes are not enough, as two names can share one; the names themselves decide.
      if ((get32(table, at * kSlotBytes + 4) >> 1) == (word >> 1) &&
          records[static_cast<std::size_t>(held)].name == entry.name) {
        mapped = true;
        break;
      }
    }
    if (mapped) continue;
    put32(table, at * kSlotBytes, static_cast<std::uint32_t>(number));
    put32(table, at * kSlotBytes + 4, word);
    ++header.names;
  }
  return format_header(header) + table;
}

namespace {

// pool.idx's bytes for these records with each roster name's roster bit
// set. A roster name without a record (a node killed between the two, long
// ago) would get a second roster line from an appended enrolment: nothing
// then, and the files take the long way until its record is there.
std::optional<std::string> index_with_roster(const std::vector<IndexEntry>& entries,
                                             const std::vector<std::string>& roster,
                                             std::optional<std::string_view> added) {
  std::string bytes = format_index(entries);
  // The slot count is worked back from the size: 544 bytes less the header of 32 are 64 slots.
  const std::size_t slots = (bytes.size() - kHeaderBytes) / kSlotBytes;
  const std::size_t mask = slots - 1;
  // Walks the same probe path as format_index and sets the roster bit in place. It gives false at
  // a free slot, when the name has no record. A line met twice sets the same bit again.
  const auto mark = [&](std::string_view line) {
    const std::string_view name = stored_form(line);
    const std::uint32_t hash = index_hash(name);
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const std::size_t place = kHeaderBytes + at * kSlotBytes;
      const auto held_number = static_cast<std::int32_t>(get32(bytes, place));
      if (held_number == kFreeSlot) return false;
      const std::uint32_t word = get32(bytes, place + 4);
      if ((word >> 1) == (hash & 0x7FFFFFFFu) &&
          entries[static_cast<std::size_t>(held_number)].name == name) {
        put32(bytes, place + 4, word | kOnRoster);
        return true;
      }
    }
  };
  for (const std::string& line : roster) {
    if (!mark(line)) return std::nullopt;
  }
  // The added name is marked like a roster line and so needs a record among the entries as well.
  if (added && !mark(*added)) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::string> index_for(std::string_view pool, const std::vector<std::string>& roster,
                                     std::optional<std::string_view> added) {
  std::vector<IndexEntry> entries;
  entries.reserve(pool.size() / kRecordSize);
  // The condition leaves out a torn last record, which would otherwise be read past the end of
  // pool.
  for (std::size_t at = 0; at + kRecordSize <= pool.size(); at += kRecordSize) {
    const std::size_t length = std::min<std::size_t>(
        static_cast<unsigned char>(pool[at + RecordLayout::name]), kNameLength);
    entries.push_back({pool.substr(at + RecordLayout::name + 1, length), false});
  }
  return index_with_roster(entries, roster, added);
}

// Without bytes, or when the write fails, the stamp goes and no new one is made. Otherwise the
// index is written first, since the stamp records the identity of the finished file.
void install_index(files::DoorFiles& files, const std::optional<std::string>& bytes) {
  files::FileLock held = files.lock_exclusive();
  if (!bytes ||
      !files::rewrite_whole_file(files, files.resolve_name(kIndexFile), *bytes, "write").ok()) {
    forget_stamp(files);
    return;
  }
  write_stamp(files);
}

void rebuild_index(files::DoorFiles& files) {
  // Held from the reading of the names to the writing of the stamp, so that the stamp fits what
  // was read. install_index takes the lock again inside it, so the lock has to nest.
  files::FileLock held = files.lock_exclusive();
  std::vector<std::string> names;
  // The number passed is ignored and the place in names serves as the record number. That needs
  // every record to be reported, free ones too, in file order.
  PlayerStore(files).names(
      [&names](std::int32_t, std::string_view name) { names.emplace_back(name); });
  std::vector<IndexEntry> entries;
  entries.reserve(names.size());
  for (const std::string& name : names) entries.push_back({name, false});
  install_index(files, index_with_roster(entries, read_roster(files), std::nullopt));
}

// Adds one name with its roster bit set. It does not look for the name first, so the name must be
// new to the index. The record and the roster line must be written before the call, as the stamp
// made at the end takes both files as they stand.
bool add_to_index(files::DoorFiles& files, std::string_view stored_name, std::int32_t record_no) {
  files::FileLock held = files.lock_exclusive();
  files::UniqueFd index = open_file(files, kIndexFile, O_RDWR);
  std::optional<IndexHeader> header;
  if (index) header = read_header(files, index.get());
  if (!header) {
    forget_stamp(files);
    return false;
  }
  files::FileSystem& system = files.system();
  const std::uint32_t word = slot_word(index_hash(stored_name), true);
  ++header->names;
  // The new name is already counted: with 64 slots the 32nd name still fits, and the 33rd makes 66
  // and doubles the table to 128.
  if (2 * static_cast<std::uint64_t>(header->names) > header->slots) {
    // Full: every slot goes into a table twice the size.
    std::string old;
    if (!system.read_at(index.get(), slot_offset(0), header->slots * kSlotBytes, &old).ok() ||
        old.size() != header->slots * kSlotBytes) {
      forget_stamp(files);
      return false;
    }
    const std::size_t slots = static_cast<std::size_t>(header->slots) * 2;
    std::string table = empty_table(slots);
    for (std::size_t at = 0; at < header->slots; ++at) {
      const auto number = static_cast<std::int32_t>(get32(old, at * kSlotBytes));
      // The slot's word carries the hash, so the names need not be read from pool.vpm again. The
      // roster bit moves along with it.
      if (number != kFreeSlot) place_slot(table, slots, number, get32(old, at * kSlotBytes + 4));
    }
    place_slot(table, slots, record_no, word);
    header->slots = static_cast<std::uint32_t>(slots);
    index.reset();
    if (!files::rewrite_whole_file(files, files.resolve_name(kIndexFile),
                                   format_header(*header) + table, "write")
             .ok()) {
      forget_stamp(files);
      return false;
    }
  } else {
    const std::size_t mask = header->slots - 1;
    std::size_t at = (word >> 1) & mask;
    std::string slot;
    for (std::size_t probed = 0;; at = (at + 1) & mask, ++probed) {
      slot.clear();
      // The count of probed slots ends the search in a table without a free slot, which would
      // otherwise go round forever.
      if (probed == header->slots ||
          !system.read_at(index.get(), slot_offset(at), kSlotBytes, &slot).ok() ||
          slot.size() != kSlotBytes) {
        forget_stamp(files);
        return false;
      }
      if (static_cast<std::int32_t>(get32(slot, 0)) == kFreeSlot) break;
    }
    put32(slot, 0, static_cast<std::uint32_t>(record_no));
    put32(slot, 4, word);
    // The slot goes in before the header that counts it. If the door is stopped between the two,
    // the old stamp still carries the index's earlier modification time.
    if (!system.write_at(index.get(), slot_offset(at), slot).ok() ||
        !system.write_at(index.get(), 0, format_header(*header)).ok()) {
      forget_stamp(files);
      return false;
    }
  }
  write_stamp(files);
  return true;
}

}  // namespace pool::players
