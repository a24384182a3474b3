#include "visit_state/record_index.h"

#include <algorithm>
#include <optional>

#include "players/player_store.h"
#include "visit_state/player_file.h"

namespace pool::visit_state {

RecordIndex::RecordIndex(PoolState& state) : store_(state.files) {
  const auto records = static_cast<std::size_t>(store_.count());
  names_.reserve(records);
  std::size_t capacity = 64;
  while (capacity < 2 * records + 2) capacity *= 2;
  slots_.assign(capacity, Slot{kFree, 0});
  store_.names([this](std::int32_t record_no, std::string_view name) { insert(name, record_no); });
}

std::uint32_t RecordIndex::hash_of(std::string_view key) {
  // FNV-1a: a name is at most 25 bytes.
  std::uint32_t hash = 2166136261u;
  for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

std::optional<std::size_t> RecordIndex::slot_of(std::string_view key, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.number == kFree) return std::nullopt;
    if (slot.number >= 0 && slot.hash == hash &&
        names_[static_cast<std::size_t>(slot.number)].view() == key) {
      return at;
    }
  }
}

void RecordIndex::insert(std::string_view key, std::int32_t number) {
  const auto place = static_cast<std::size_t>(number);
  if (names_.size() <= place) names_.resize(place + 1);
  if (2 * (used_ + 1) > slots_.size()) grow();
  // One probe: the key's slot if it is mapped (then nothing changes), or
  // the first erased or free slot on its way.
  const std::uint32_t hash = hash_of(key);
  const std::size_t mask = slots_.size() - 1;
  std::optional<std::size_t> gone;
  std::size_t at = hash & mask;
  for (;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.number == kFree) break;
    if (slot.number == kGone) {
      if (!gone) gone = at;
    } else if (slot.hash == hash && names_[static_cast<std::size_t>(slot.number)].view() == key) {
      return;
    }
  }
  if (gone) {
    at = *gone;
  } else {
    ++used_;
  }
  Name& name = names_[place];
  name.size = static_cast<std::uint8_t>(std::min(key.size(), players::kNameLength));
  std::copy_n(key.data(), name.size, name.bytes.data());
  name.indexed = true;
  slots_[at] = Slot{number, hash};
  ++size_;
}

void RecordIndex::erase(std::string_view key) {
  const std::optional<std::size_t> at = slot_of(key, hash_of(key));
  if (!at) return;
  names_[static_cast<std::size_t>(slots_[*at].number)].indexed = false;
  slots_[*at].number = kGone;
  --size_;
}

void RecordIndex::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.size() * 2, Slot{kFree, 0});
  used_ = 0;
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.number < 0) continue;
    std::size_t at = slot.hash & mask;
    while (slots_[at].number != kFree) at = (at + 1) & mask;
    slots_[at] = slot;
    ++used_;
  }
}

std::optional<std::int32_t> RecordIndex::number_of(std::string_view key) const {
  // A walk in roster order mostly goes from one record to the next: the
  // record after the last one found is tried first, and it answers when
  // its name is the key (the index maps the key to that very number).
  const std::int32_t next = last_ + 1;
  if (next >= 0 && static_cast<std::size_t>(next) < names_.size()) {
    const Name& at_next = names_[static_cast<std::size_t>(next)];
    if (at_next.indexed && at_next.view() == key) return next;
  }
  const std::optional<std::size_t> at = slot_of(key, hash_of(key));
  if (!at) return std::nullopt;
  return slots_[*at].number;
}

PlayerHandle RecordIndex::find_or_enrol(PoolState& state, std::string_view lookup_name,
                                        EnrolmentPrompts* prompts) {
  const std::string_view key = players::stored_form(lookup_name);
  if (const std::optional<std::int32_t> number = number_of(key)) {
    std::optional<players::PlayerRecord> record = store_.read(*number);
    if (record && record->name == key) {
      last_ = *number;
      return handle_of(state.files, FoundPlayer{std::move(*record), *number});
    }
    // The file changed under the index (another node, outside a run):
    // look the name up the long way.
    erase(key);
  }
  PlayerHandle handle = find_or_enrol_player(state, lookup_name, prompts);
  last_ = handle.number;
  if (handle.record.name == key && handle.number >= 0) insert(key, handle.number);
  return handle;
}

}  // namespace pool::visit_state
