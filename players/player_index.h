#pragma once
// pool.idx, where each name of pool.vpm is, and pool.stm, the stamp of
// pool.vpm, users.vpm and pool.idx as this door last left them. With both
// a visit finds its caller's record, and enrols a new caller, without
// reading the player file or the roster whole: a look-up reads a few slots
// of the index and the one record they name.
//
// The stamp holds what fstat says of each file (device, inode, size; the
// time of last change for the roster and the index, not for pool.vpm, whose
// saves change it) and a CRC-32 of each file's tail (pool.vpm: the name of
// its last record; users.vpm: its last 64 bytes). When the files differ
// from it in any of these, someone other than this door's enrolment
// changed them (a weekly run, the season reset, poolsetup, an editor, a
// kill in the middle): the index is not trusted, the visit checks the
// files whole (check_player_files) and makes the index and the stamp
// afresh. Both are the door's own work files: either may be removed at any
// time, and a damaged one only costs that check.
//
// pool.idx (little-endian): a header of 32 bytes ("POOLIDX1", the number
// of slots, a power of two, the names held, the free "*" records, 8 bytes
// of nothing, the CRC-32 of the first 28 bytes) and the slots, 8 bytes
// each: the record number (-1: free) and the name's hash, whose lowest bit
// says that a roster line holds the name. A name's slot is found by linear
// probing from its hash; at most half the slots are used. Each name maps to
// its first record in file order, the one a scan finds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/derived_files.h"
#include "files/door_files.h"
#include "files/file_system.h"

namespace pool::players {

inline constexpr const char* kIndexFile = files::kPlayerIndexFile;
inline constexpr const char* kStampFile = files::kPlayerStampFile;

struct PlayerFilesStamp {
  files::FileIdentity pool;  // modified_ns kept 0
  std::uint32_t pool_tail = 0;
  files::FileIdentity roster;
  std::uint32_t roster_tail = 0;
  files::FileIdentity index;

  bool operator==(const PlayerFilesStamp&) const = default;
};

// pool.stm's text: "POOLDOOR STAMP 1", the thirteen figures, the CRC-32 of
// the line before it.
std::string format_stamp(const PlayerFilesStamp& stamp);
// Nothing when the text is not one format_stamp made.
std::optional<PlayerFilesStamp> parse_stamp(std::string_view text);

// The stamp of the three files as they are now; nothing when one of them
// is missing or cannot be read. The caller holds the lock.
std::optional<PlayerFilesStamp> stamp_player_files(files::DoorFiles& files);
// true when pool.stm is there and describes the files as they are now:
// pool.idx can be trusted. The caller holds the lock.
bool stamp_holds(files::DoorFiles& files);
// Writes pool.stm for the files as they are now (under the exclusive lock).
void write_stamp(files::DoorFiles& files);
// Removes pool.stm: the next visit checks the files whole.
void forget_stamp(files::DoorFiles& files);

// The name hash of the index (FNV-1a).
std::uint32_t index_hash(std::string_view stored_name);

// What the index says of a name.
struct IndexedName {
  enum class Answer { found, absent, unusable } answer = Answer::unusable;
  std::int32_t record_no = -1;  // found: its record, whose name was read and matches
  bool on_roster = false;       // found: a roster line holds it
};
// Looks stored_name up in pool.idx, reading the record it names from
// pool.vpm to be sure. unusable: the index is missing or does not agree
// with pool.vpm. The caller holds the lock and has seen the stamp hold.
IndexedName look_up_indexed(files::DoorFiles& files, std::string_view stored_name);
// The number of free ("*") records the index noted; nothing when the
// index cannot be read.
std::optional<std::uint32_t> indexed_free_records(files::DoorFiles& files);

// One record's name for the index, in file order.
struct IndexEntry {
  std::string_view name;
  bool on_roster = false;
};
// pool.idx's bytes for these records (entry n is record n).
std::string format_index(const std::vector<IndexEntry>& records);
// Makes pool.idx afresh from pool.vpm and users.vpm, then pool.stm (under
// the exclusive lock; reads both files whole). While a roster name has no
// record no stamp is written: an appended enrolment must never add a
// second roster line of a name, so where the stamp holds every roster name
// has a record.
void rebuild_index(files::DoorFiles& files);
// The same index made from pool.vpm's bytes in memory (whole records) and
// the roster's names, with added one more roster name when given; nothing
// while a roster name has no record.
std::optional<std::string> index_for(std::string_view pool, const std::vector<std::string>& roster,
                                     std::optional<std::string_view> added);
// Writes pool.idx with these bytes (index_for's), then pool.stm for the
// files as they are now; with no bytes, or when the write fails, the stamp
// is forgotten. Under the exclusive lock.
void install_index(files::DoorFiles& files, const std::optional<std::string>& bytes);
// Adds a record just appended (number record_no, on the roster) to pool.idx
// and writes pool.stm anew; false, with the stamp forgotten, when the index
// cannot take it (the next visit rebuilds it). Under the exclusive lock.
bool add_to_index(files::DoorFiles& files, std::string_view stored_name, std::int32_t record_no);

}  // namespace pool::players
