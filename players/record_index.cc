#include "players/record_index.h"

#include <algorithm>
#include <optional>

#include "door/services/record_file.h"
#include "players/player_file.h"
#include "players/player_record.h"

namespace pool::players {
namespace {

constexpr int kBuffer = 100;

std::string stored_form(std::string_view name) { return std::string(name.substr(0, kNameLength)); }

}  // namespace

RecordIndex::RecordIndex(Visit& visit) {
  door::DoorServices& door = visit.door;
  if (!door.file_exists(kPlayerFile)) return;
  door::RecordFile file(door);
  if (!file.open(kPlayerFile, kBuffer, static_cast<int>(kRecordSize))) return;
  const std::int32_t count = file.record_count();
  numbers_.reserve(static_cast<std::size_t>(count));
  std::string bytes;
  for (std::int32_t record_no = 0; file.read(&bytes); ++record_no) {
    // The name field alone: its length byte and characters.
    const std::size_t length =
        std::min<std::size_t>(static_cast<unsigned char>(bytes[0]), kNameLength);
    numbers_.try_emplace(bytes.substr(1, length), record_no);
  }
  file.close();
}

void RecordIndex::find_or_enrol(Visit& visit) {
  const std::string key = stored_form(visit.session.lookup_name);
  const auto found = numbers_.find(key);
  if (found != numbers_.end()) {
    door::RecordFile file(visit.door);
    if (file.open(kPlayerFile, 1, static_cast<int>(kRecordSize))) {
      std::string bytes;
      file.seek(found->second);
      if (file.read(&bytes)) {
        std::optional<PlayerRecord> record = decode_record(bytes);
        if (record && record->name == key) {
          file.close();
          visit.current = std::move(*record);
          visit.current_record_no = found->second;
          return;
        }
      }
      file.close();
    }
    // The file changed under the index: look the name up the long way.
    numbers_.erase(found);
  }
  find_or_enrol_player(visit);
  if (visit.current.name == key) numbers_.try_emplace(key, visit.current_record_no);
}

}  // namespace pool::players
