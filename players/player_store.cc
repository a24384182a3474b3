#include "players/player_store.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "players/player_index.h"

namespace pool::players {

namespace {

constexpr std::int32_t kScanRecords = 256;  // records per read while looking a name up
constexpr std::size_t kRecordBytes = kRecordSize;

// The stored name of a raw record, as decode_record gives it (a length byte
// beyond the field's width is taken as the width).
std::string_view raw_name(std::string_view record) {
  const std::size_t length =
      std::min<std::size_t>(static_cast<unsigned char>(record[RecordLayout::name]), kNameLength);
  return record.substr(RecordLayout::name + 1, length);
}

}  // namespace

std::string_view stored_form(std::string_view name) { return name.substr(0, kNameLength); }

bool PlayerStore::open_in_hold(bool create) {
  if (fd_ && hold_ == files_.hold()) return true;
  fd_.reset();
  path_ = files_.resolve_name(kPlayerFile);
  files::Result<files::UniqueFd> opened = files_.open_shared(path_, O_RDWR, "open");
  if (!opened.ok() && opened.error_number() == ENOENT && create) {
    opened = files_.open_shared(path_, O_RDWR | O_CREAT, "create");
    if (!opened.ok()) files_.fatal_file("create", path_);
  }
  if (!opened.ok()) {
    if (create) files_.fatal_file("open", path_);
    return false;
  }
  fd_ = std::move(*opened);
  const std::int64_t size = files_.system().size(fd_.get());
  records_ =
      size < 0 ? 0 : static_cast<std::int32_t>(size / static_cast<std::int64_t>(kRecordBytes));
  hold_ = files_.hold();
  return true;
}

std::string PlayerStore::read_bytes(std::int32_t first, std::int32_t count) {
  std::string bytes;
  if (first < 0 || first >= records_ || count <= 0) return bytes;
  count = std::min(count, records_ - first);
  const std::int64_t offset =
      static_cast<std::int64_t>(first) * static_cast<std::int64_t>(kRecordBytes);
  if (const files::Status status = files_.system().read_at(
          fd_.get(), offset, static_cast<std::size_t>(count) * kRecordBytes, &bytes);
      !status.ok()) {
    files_.report_error(status.error_number(), path_, "read");
    files_.fatal_file("read", path_);
  }
  bytes.resize(bytes.size() / kRecordBytes * kRecordBytes);
  return bytes;
}

void PlayerStore::write_bytes(std::int32_t record_no, const std::string& bytes) {
  const std::int64_t offset =
      static_cast<std::int64_t>(record_no) * static_cast<std::int64_t>(kRecordBytes);
  if (const files::Status status = files_.system().write_at(fd_.get(), offset, bytes);
      !status.ok()) {
    files_.report_error(status.error_number(), path_, "write");
    files_.fatal_file("write", path_);
  }
  records_ = std::max(records_, record_no + 1);
}

std::int32_t PlayerStore::count() {
  files::FileLock consistent = files_.lock_shared();
  return open_in_hold(false) ? records_ : 0;
}

std::optional<PlayerRecord> PlayerStore::read(std::int32_t record_no) {
  files::FileLock consistent = files_.lock_shared();
  if (!open_in_hold(false)) return std::nullopt;
  const std::string bytes = read_bytes(record_no, 1);
  if (bytes.empty()) return std::nullopt;
  return decode_record(bytes);
}

void PlayerStore::write(std::int32_t record_no, const PlayerRecord& record) {
  files::FileLock held = files_.lock_exclusive();
  open_in_hold(true);
  write_bytes(record_no < 0 ? 0 : record_no, encode_record(record));
}

std::int32_t PlayerStore::append(const PlayerRecord& record) {
  files::FileLock held = files_.lock_exclusive();
  open_in_hold(true);
  const std::int32_t record_no = records_;
  write_bytes(record_no, encode_record(record));
  return record_no;
}

void PlayerStore::walk(const std::function<bool(std::int32_t, const PlayerRecord&)>& each) {
  std::string bytes;
  {
    files::FileLock consistent = files_.lock_shared();
    if (!open_in_hold(false)) return;
    bytes = read_bytes(0, records_);
  }
  const std::string_view all(bytes);
  for (std::size_t at = 0; at < all.size(); at += kRecordBytes) {
    const std::optional<PlayerRecord> record = decode_record(all.substr(at, kRecordBytes));
    if (!each(static_cast<std::int32_t>(at / kRecordBytes), record ? *record : blank_record())) {
      return;
    }
  }
}

void PlayerStore::names(const std::function<void(std::int32_t, std::string_view)>& each) {
  files::FileLock consistent = files_.lock_shared();
  if (!open_in_hold(false)) return;
  for (std::int32_t first = 0; first < records_; first += kScanRecords) {
    const std::string bytes = read_bytes(first, kScanRecords);
    const std::string_view chunk(bytes);
    for (std::size_t at = 0; at < chunk.size(); at += kRecordBytes) {
      each(first + static_cast<std::int32_t>(at / kRecordBytes),
           raw_name(chunk.substr(at, kRecordBytes)));
    }
  }
}

NameLookup PlayerStore::find(std::string_view name, std::optional<std::int32_t> hint) {
  files::FileLock consistent = files_.lock_shared();
  return find_locked(name, hint);
}

NameLookup PlayerStore::find_locked(std::string_view name, std::optional<std::int32_t> hint) {
  const std::string_view wanted = stored_form(name);
  NameLookup result;
  if (!open_in_hold(false)) return result;
  if (hint && *hint >= 0 && *hint < records_) {
    const std::string bytes = read_bytes(*hint, 1);
    if (!bytes.empty() && raw_name(bytes) == wanted) {
      if (std::optional<PlayerRecord> found = decode_record(bytes)) {
        result.found = *hint;
        result.record = std::move(*found);
        return result;
      }
    }
  }
  // The names are compared on the raw bytes; only the record found is
  // decoded.
  for (std::int32_t first = 0; first < records_; first += kScanRecords) {
    const std::string bytes = read_bytes(first, kScanRecords);
    const std::string_view chunk(bytes);
    for (std::size_t at = 0; at < chunk.size(); at += kRecordBytes) {
      const std::string_view record = chunk.substr(at, kRecordBytes);
      const std::string_view stored = raw_name(record);
      const std::int32_t record_no = first + static_cast<std::int32_t>(at / kRecordBytes);
      if (stored == "*" && !result.free) result.free = record_no;
      if (stored == wanted) {
        if (std::optional<PlayerRecord> found = decode_record(record)) {
          result.found = record_no;
          result.record = std::move(*found);
          return result;
        }
      }
    }
  }
  return result;
}

std::int32_t PlayerStore::enrol(const PlayerRecord& record, bool* created) {
  files::FileLock held = files_.lock_exclusive();
  const NameLookup lookup = find_locked(record.name, std::nullopt);
  if (lookup.found) {
    *created = false;
    return *lookup.found;
  }
  *created = true;
  if (lookup.free) {
    // A name changes in the middle of the file, where the stamp does not
    // look: the index no longer holds.
    forget_stamp(files_);
    write(*lookup.free, record);
    return *lookup.free;
  }
  return append(record);
}

}  // namespace pool::players
