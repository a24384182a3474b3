#include "players/appended_enrolment.h"

#include <fcntl.h>

#include <string>
#include <vector>

#include "files/text_reader.h"
#include "players/player_index.h"
#include "players/player_store.h"
#include "players/roster.h"

namespace pool::players {

namespace {

// The size of the file (resolved name), and its last bytes; nothing when
// it cannot be opened.
std::optional<std::int64_t> size_and_tail(files::DoorFiles& files, const std::string& path,
                                          std::size_t tail_size, std::string* tail) {
  files::Result<files::UniqueFd> opened = files.system().open(path, O_RDONLY);
  if (!opened.ok()) return std::nullopt;
  const files::UniqueFd fd = std::move(*opened);
  const std::int64_t size = files.system().size(fd.get());
  if (size < 0) return std::nullopt;
  if (tail && size > 0) {
    const std::int64_t from =
        std::max<std::int64_t>(0, size - static_cast<std::int64_t>(tail_size));
    if (!files.system().read_at(fd.get(), from, tail_size, tail).ok()) return std::nullopt;
  }
  return size;
}

}  // namespace

std::optional<AppendedEnrolment> enrol_by_append(files::DoorFiles& files,
                                                 const PlayerRecord& record,
                                                 std::string_view roster_line) {
  if (files.changing() || !files.holds_exclusive_lock() || !stamp_holds(files)) {
    return std::nullopt;
  }
  const std::string_view key = stored_form(record.name);
  const IndexedName known = look_up_indexed(files, key);
  if (known.answer == IndexedName::Answer::unusable) return std::nullopt;
  if (known.answer == IndexedName::Answer::found) {
    return AppendedEnrolment{known.record_no, false, known.on_roster};
  }
  const std::optional<std::uint32_t> free_records = indexed_free_records(files);
  if (!free_records || *free_records > 0) return std::nullopt;

  const std::string pool_path = files.resolve_name(kPlayerFile);
  const std::string roster_path = files.resolve_name(kRosterFile);
  const std::optional<std::int64_t> pool_size = size_and_tail(files, pool_path, 0, nullptr);
  std::string roster_end;
  const std::optional<std::int64_t> roster_size = size_and_tail(files, roster_path, 2, &roster_end);
  if (!pool_size || !roster_size || *pool_size % static_cast<std::int64_t>(kRecordSize) != 0 ||
      (*roster_size > 0 && roster_end != "\r\n")) {
    return std::nullopt;
  }
  std::string line;
  files::append_line(line, roster_line);
  files.append_whole({{pool_path, *pool_size, encode_record(record)},
                      {roster_path, *roster_size, std::move(line)}});
  const auto record_no =
      static_cast<std::int32_t>(*pool_size / static_cast<std::int64_t>(kRecordSize));
  add_to_index(files, key, record_no);
  return AppendedEnrolment{record_no, true, true};
}

}  // namespace pool::players
