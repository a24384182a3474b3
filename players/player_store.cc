#include "players/player_store.h"

#include <string>
#include <vector>

#include "files/record_file.h"

namespace pool::players {

namespace {

constexpr int kScanBuffer = 100;  // records per buffer while looking a name up
constexpr int kSaveBuffer = 1;    // a save touches one record only
constexpr int kRecordBytes = static_cast<int>(kRecordSize);

// Opens pool.vpm; false when it is missing or cannot be opened (reported).
bool open_store(door::files::DoorFiles& files, door::files::RecordFile& file, int buffer) {
  return files.exists(kPlayerFile) && file.open(kPlayerFile, buffer, kRecordBytes);
}

// Opens pool.vpm for a write, creating it when it is missing.
void open_for_write(door::files::DoorFiles& files, door::files::RecordFile& file) {
  if (!files.exists(kPlayerFile)) files.create_empty(kPlayerFile);
  if (!file.open(kPlayerFile, kSaveBuffer, kRecordBytes)) {
    files.fatal(std::string("Unable to open file ") + kPlayerFile);
  }
}

}  // namespace

std::string_view stored_form(std::string_view name) { return name.substr(0, kNameLength); }

std::int32_t PlayerStore::count() {
  door::files::FileLock consistent = files_.lock_shared();
  door::files::RecordFile file(files_);
  return open_store(files_, file, kSaveBuffer) ? file.record_count() : 0;
}

std::optional<PlayerRecord> PlayerStore::read(std::int32_t record_no) {
  door::files::FileLock consistent = files_.lock_shared();
  door::files::RecordFile file(files_);
  if (!open_store(files_, file, kSaveBuffer)) return std::nullopt;
  file.seek(record_no);
  std::string bytes;
  if (!file.read(&bytes)) return std::nullopt;
  return decode_record(bytes);
}

void PlayerStore::write(std::int32_t record_no, const PlayerRecord& record) {
  door::files::FileLock held = files_.lock_exclusive();
  door::files::RecordFile file(files_);
  open_for_write(files_, file);
  file.seek(record_no);
  file.write(encode_record(record));
}

std::int32_t PlayerStore::append(const PlayerRecord& record) {
  door::files::FileLock held = files_.lock_exclusive();
  door::files::RecordFile file(files_);
  open_for_write(files_, file);
  const std::int32_t record_no = file.record_count();
  file.seek(record_no);
  file.write(encode_record(record));
  return record_no;
}

void PlayerStore::walk(const std::function<bool(std::int32_t, const PlayerRecord&)>& each) {
  std::vector<PlayerRecord> records;
  {
    door::files::FileLock consistent = files_.lock_shared();
    door::files::RecordFile file(files_);
    if (!open_store(files_, file, kScanBuffer)) return;
    std::string bytes;
    while (file.read(&bytes)) {
      if (std::optional<PlayerRecord> record = decode_record(bytes)) {
        records.push_back(std::move(*record));
      } else {
        records.push_back(blank_record());
      }
    }
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!each(static_cast<std::int32_t>(i), records[i])) return;
  }
}

NameLookup PlayerStore::find(std::string_view name) {
  door::files::FileLock consistent = files_.lock_shared();
  return find_locked(name);
}

NameLookup PlayerStore::find_locked(std::string_view name) {
  const std::string_view wanted = stored_form(name);
  NameLookup result;
  door::files::RecordFile file(files_);
  if (!open_store(files_, file, kScanBuffer)) return result;
  std::string bytes;
  for (;;) {
    const std::int32_t record_no = file.position();
    if (!file.read(&bytes)) break;
    std::optional<PlayerRecord> record = decode_record(bytes);
    if (!record) continue;
    if (record->name == "*" && !result.free) result.free = record_no;
    if (record->name == wanted) {
      result.found = record_no;
      result.record = std::move(*record);
      break;
    }
  }
  return result;
}

std::int32_t PlayerStore::enrol(const PlayerRecord& record, bool* created) {
  door::files::FileLock held = files_.lock_exclusive();
  const NameLookup lookup = find_locked(record.name);
  if (lookup.found) {
    *created = false;
    return *lookup.found;
  }
  *created = true;
  if (lookup.free) {
    write(*lookup.free, record);
    return *lookup.free;
  }
  return append(record);
}

}  // namespace pool::players
