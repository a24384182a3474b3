#include "visit_state/record_index.h"

#include <optional>

#include "players/player_store.h"
#include "visit_state/player_file.h"

namespace pool::players {

RecordIndex::RecordIndex(PoolState& state)
    : store_(state.files), state_(state), store_before_(state.kept_store) {
  state.kept_store = &store_;
  numbers_.reserve(static_cast<std::size_t>(store_.count()));
  store_.names([this](std::int32_t record_no, std::string_view name) {
    note(numbers_.try_emplace(std::string(name), record_no));
  });
}

void RecordIndex::note(const std::pair<Numbers::iterator, bool>& placed) {
  if (!placed.second) return;
  const auto number = static_cast<std::size_t>(placed.first->second);
  if (key_at_.size() <= number) key_at_.resize(number + 1, nullptr);
  key_at_[number] = &placed.first->first;
}

std::optional<std::int32_t> RecordIndex::number_of(const std::string& key) const {
  // A walk in roster order mostly goes from one record to the next: the
  // record after the last one found is tried first, and it answers when
  // its name is the key (the index maps the key to that very number).
  const std::int32_t next = last_ + 1;
  if (next >= 0 && static_cast<std::size_t>(next) < key_at_.size()) {
    const std::string* at_next = key_at_[static_cast<std::size_t>(next)];
    if (at_next && *at_next == key) return next;
  }
  const auto found = numbers_.find(key);
  if (found == numbers_.end()) return std::nullopt;
  return found->second;
}

RecordIndex::~RecordIndex() {
  if (state_.kept_store == &store_) state_.kept_store = store_before_;
}

PlayerRecord& RecordIndex::find_or_enrol(PoolState& state, std::string_view lookup_name) {
  const std::string key(stored_form(lookup_name));
  if (const std::optional<std::int32_t> number = number_of(key)) {
    std::optional<PlayerRecord> record = store_.read(*number);
    if (record && record->name == key) {
      last_ = *number;
      return make_current(state, FoundPlayer{std::move(*record), *number});
    }
    // The file changed under the index (another node, outside a run):
    // look the name up the long way.
    key_at_[static_cast<std::size_t>(*number)] = nullptr;
    numbers_.erase(key);
  }
  PlayerRecord& current = find_or_enrol_player(state, lookup_name);
  last_ = state.current_record_no;
  if (current.name == key) note(numbers_.try_emplace(key, state.current_record_no));
  return current;
}

}  // namespace pool::players
