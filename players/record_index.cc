#include "players/record_index.h"

#include <optional>

#include "players/player_file.h"
#include "players/player_store.h"

namespace pool::players {

RecordIndex::RecordIndex(Visit& visit) {
  PlayerStore store(visit.door.files());
  numbers_.reserve(static_cast<std::size_t>(store.count()));
  store.names([this](std::int32_t record_no, std::string_view name) {
    numbers_.try_emplace(std::string(name), record_no);
  });
}

void RecordIndex::find_or_enrol(Visit& visit) {
  const std::string key(stored_form(visit.session.lookup_name));
  const auto found = numbers_.find(key);
  if (found != numbers_.end()) {
    std::optional<PlayerRecord> record = PlayerStore(visit.door.files()).read(found->second);
    if (record && record->name == key) {
      visit.current = std::move(*record);
      visit.current_record_no = found->second;
      visit.as_stored = visit.current;
      return;
    }
    // The file changed under the index (another node, outside a run):
    // look the name up the long way.
    numbers_.erase(found);
  }
  find_or_enrol_player(visit);
  if (visit.current.name == key) numbers_.try_emplace(key, visit.current_record_no);
}

}  // namespace pool::players
