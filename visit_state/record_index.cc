#include "visit_state/record_index.h"

#include <optional>

#include "players/player_store.h"
#include "visit_state/player_file.h"

namespace pool::players {

RecordIndex::RecordIndex(Visit& visit)
    : store_(visit.door.files()), visit_(visit), store_before_(visit.kept_store) {
  visit.kept_store = &store_;
  numbers_.reserve(static_cast<std::size_t>(store_.count()));
  store_.names([this](std::int32_t record_no, std::string_view name) {
    numbers_.try_emplace(std::string(name), record_no);
  });
}

RecordIndex::~RecordIndex() {
  if (visit_.kept_store == &store_) visit_.kept_store = store_before_;
}

PlayerRecord& RecordIndex::find_or_enrol(Visit& visit, std::string_view lookup_name) {
  const std::string key(stored_form(lookup_name));
  const auto found = numbers_.find(key);
  if (found != numbers_.end()) {
    std::optional<PlayerRecord> record = store_.read(found->second);
    if (record && record->name == key) {
      return make_current(visit, FoundPlayer{std::move(*record), found->second});
    }
    // The file changed under the index (another node, outside a run):
    // look the name up the long way.
    numbers_.erase(found);
  }
  PlayerRecord& current = find_or_enrol_player(visit, lookup_name);
  if (current.name == key) numbers_.try_emplace(key, visit.current_record_no);
  return current;
}

}  // namespace pool::players
