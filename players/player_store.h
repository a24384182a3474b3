#pragma once
// pool.vpm as a store of PlayerRecords, numbered from 0: count, read and
// write record n, append, a walk over all records, and the one lookup by
// name. Each call works under the lock between nodes; none waits for the
// caller. The store keeps its descriptor of pool.vpm, and the count of
// records it took once, for as long as one hold of the lock lasts (see
// DoorFiles::hold), so the calls made within one hold open the file once;
// a later hold opens it afresh, so a pool.vpm that was replaced meanwhile is
// the one read and written, never the old one. A torn last record (the file
// size is not a multiple of 308) is not a record: it is neither counted nor
// read, and an append writes over it. Nothing here is shown to the caller.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "files/door_files.h"
#include "files/unique_fd.h"
#include "players/player_record.h"

namespace pool::players {

inline constexpr const char* kPlayerFile = "pool.vpm";

// Names are stored cut to kNameLength characters; this is the form stored
// and compared.
std::string_view stored_form(std::string_view name);

struct NameLookup {
  std::optional<std::int32_t> found;  // record number of the name
  std::optional<std::int32_t> free;   // first "*" record in file order
  PlayerRecord record;                // the found record
};

class PlayerStore {
 public:
  explicit PlayerStore(files::DoorFiles& files) : files_(files) {}

  // Whole records; 0 when pool.vpm is missing.
  std::int32_t count();
  // Record record_no; nothing past the last whole record.
  std::optional<PlayerRecord> read(std::int32_t record_no);
  // Writes record record_no (pool.vpm is created when missing). Fatal on
  // failure.
  void write(std::int32_t record_no, const PlayerRecord& record);
  // Writes the record after the last whole one; its number.
  std::int32_t append(const PlayerRecord& record);
  // Every whole record in file order. The file is read under one shared
  // lock, and the records are then decoded and handed to each in turn with
  // no lock held, so each may write records or talk to the caller; it
  // returns false to stop the walk.
  void walk(const std::function<bool(std::int32_t, const PlayerRecord&)>& each);
  // The stored name of every whole record in file order, read under one
  // shared lock (each is called with it held: it must touch no file).
  void names(const std::function<void(std::int32_t, std::string_view)>& each);
  // The one lookup by name: the whole stored name compared byte for byte,
  // from record 0 on; the first free record before it is noted too. A hint
  // (the number the name was last found at) is tried first: when that
  // record holds the name it is the one found (a name is never on file
  // twice), and free is then not looked for.
  NameLookup find(std::string_view name, std::optional<std::int32_t> hint = std::nullopt);
  // Enrols record.name under the exclusive lock: when the name is there
  // already (another node was first) its number and *created false;
  // otherwise the record goes to the first free record or is appended, and
  // *created is true. The caller may hold the exclusive lock already (to
  // add the roster line in the same hold).
  std::int32_t enrol(const PlayerRecord& record, bool* created);

 private:
  NameLookup find_locked(std::string_view name, std::optional<std::int32_t> hint);
  // pool.vpm open for the present hold of the lock (the caller holds one);
  // false when it is missing (and create is false).
  bool open_in_hold(bool create);
  // Whole records from first on, at most count of them, as raw bytes.
  std::string read_bytes(std::int32_t first, std::int32_t count);
  void write_bytes(std::int32_t record_no, const std::string& bytes);

  files::DoorFiles& files_;
  files::UniqueFd fd_;
  std::string path_;
  std::uint64_t hold_ = 0;    // the hold fd_ was opened in
  std::int32_t records_ = 0;  // whole records in the file, counted at the open
};

}  // namespace pool::players
