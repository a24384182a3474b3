#pragma once
// An index of pool.vpm's names to record numbers, built with one pass over
// the file, so that a walk over every player reads each record at its offset
// instead of scanning the file from its start for every name.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "players/player_store.h"
#include "visit_state/player_file.h"
#include "visit_state/player_handle.h"
#include "visit_state/pool_state.h"

namespace pool::visit_state {

class RecordIndex {
 public:
  // Reads pool.vpm once (a missing file is an empty index). Each name maps
  // to its first record in file order, the one a scan would find.
  explicit RecordIndex(PoolState& state);
  RecordIndex(const RecordIndex&) = delete;
  RecordIndex& operator=(const RecordIndex&) = delete;

  // What find_or_enrol_player does for lookup_name: the handle of its
  // record. A name on file is read at its offset; a missing one goes
  // through find_or_enrol_player (which enrols it the usual way, with
  // prompts) and joins the index.
  PlayerHandle find_or_enrol(PoolState& state, std::string_view lookup_name,
                             EnrolmentPrompts* prompts);
  // save_player of handle through the index's open store.
  bool save(PoolState& state, PlayerHandle& handle) { return save_player(state, handle, &store_); }

  std::size_t size() const { return size_; }

 private:
  // One store for every read, so the reads of one hold of the lock (a
  // whole run, or a listing) share one descriptor.
  players::PlayerStore store_;

  // A record's stored name (at most kNameLength bytes), kept in place.
  struct Name {
    std::uint8_t size = 0;
    bool indexed = false;  // the index maps this name to this record
    std::array<char, players::kNameLength> bytes{};
    std::string_view view() const { return {bytes.data(), size}; }
  };
  // A place of the open-addressing table: a record number (or kFree,
  // kGone) and its name's hash, so most names are told apart without
  // comparing their bytes.
  struct Slot {
    std::int32_t number;
    std::uint32_t hash;
  };
  static constexpr std::int32_t kFree = -1;
  static constexpr std::int32_t kGone = -2;  // erased; a look-up goes on past it

  static std::uint32_t hash_of(std::string_view key);
  // The number the index maps key to.
  std::optional<std::int32_t> number_of(std::string_view key) const;
  std::optional<std::size_t> slot_of(std::string_view key, std::uint32_t hash) const;
  // Maps key to number unless key is mapped already (the first record in
  // file order keeps its name).
  void insert(std::string_view key, std::int32_t number);
  void erase(std::string_view key);
  void grow();

  std::vector<Name> names_;  // by record number
  std::vector<Slot> slots_;  // a power of two of them, at most half used
  std::size_t size_ = 0;     // names mapped
  std::size_t used_ = 0;     // slots not free (mapped or gone)
  std::int32_t last_ = -1;   // the number of the record found last
};

}  // namespace pool::visit_state
