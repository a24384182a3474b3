#pragma once
// An index of pool.vpm's names to record numbers, built with one pass over
// the file, so that a walk over every player reads each record at its offset
// instead of scanning the file from its start for every name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "players/player_store.h"
#include "visit_state/pool_state.h"

namespace pool::players {

class RecordIndex {
 public:
  // Reads pool.vpm once (a missing file is an empty index). Each name maps
  // to its first record in file order, the one a scan would find.
  // While the index lives, the visit's saves write through its store.
  explicit RecordIndex(PoolState& state);
  ~RecordIndex();
  RecordIndex(const RecordIndex&) = delete;
  RecordIndex& operator=(const RecordIndex&) = delete;

  // What find_or_enrol_player does for lookup_name: the record becomes
  // current with its number and is returned. A name on file is read at its
  // offset; a missing one goes through find_or_enrol_player (which enrols it
  // the usual way) and joins the index.
  PlayerRecord& find_or_enrol(PoolState& state, std::string_view lookup_name);

  std::size_t size() const { return numbers_.size(); }

 private:
  // One store for every read, so the reads of one hold of the lock (a
  // whole run, or a listing) share one descriptor.
  PlayerStore store_;
  PoolState& state_;
  PlayerStore* store_before_;  // the visit's kept store when the index was made
  using Numbers = std::unordered_map<std::string, std::int32_t>;
  // Records key_at_ for a name that joined the index.
  void note(const std::pair<Numbers::iterator, bool>& placed);
  // The number the index maps key to.
  std::optional<std::int32_t> number_of(const std::string& key) const;

  Numbers numbers_;
  // For each record number the name the index maps to it, if any (keys of
  // numbers_, which stay where they are until erased).
  std::vector<const std::string*> key_at_;
  std::int32_t last_ = -1;  // the number of the record found last
};

}  // namespace pool::players
