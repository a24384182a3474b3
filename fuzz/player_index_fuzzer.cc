// pool.stm and pool.idx, the stamp and the index a visit trusts to find its
// caller without reading the player file. Whatever the stamp holds, one that
// parses is written back the same; whatever the index holds, a look-up
// neither fails nor answers a record other than the name's: a name found is
// at that number in pool.vpm, and an index that does not agree with the
// file is unusable, never a wrong record.
//
// The first byte picks the name looked up; the next two the length of the
// stamp's text; the rest after it are pool.idx.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "files/door_files.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_directory.h"
#include "fuzz/fuzz_door_files.h"
#include "players/player_index.h"
#include "players/player_record.h"
#include "players/player_store.h"

namespace {

using pool::fuzz::require;
using pool::fuzz::write_file;
namespace files = pool::files;

const char* const kNames[] = {"ANN", "BOB", "CAT", "DAN", "*", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::players;
  if (size < 3) return 0;
  const std::string_view name = kNames[data[0] % std::size(kNames)];
  const std::size_t stamp_size = std::min<std::size_t>(size - 3, data[1] | (data[2] << 8));
  const std::string_view stamp_text(reinterpret_cast<const char*>(data + 3), stamp_size);
  const std::string_view index_bytes(reinterpret_cast<const char*>(data + 3 + stamp_size),
                                     size - 3 - stamp_size);

  if (const std::optional<PlayerFilesStamp> stamp = parse_stamp(stamp_text)) {
    require(parse_stamp(format_stamp(*stamp)) == stamp, "a stamp written back reads the same");
  }

  const pool::fuzz::InDoorDirectory in_door_directory("player_index_fuzzer");
  files::DoorFiles& files = pool::fuzz::aborting_door_files();
  std::string pool;
  for (const char* player : {"ANN", "BOB", "*", "CAT"}) {
    PlayerRecord record = blank_record();
    record.name = player;
    pool += encode_record(record);
  }
  write_file(kPlayerFile, pool);
  write_file(kIndexFile, index_bytes);
  files::FileLock held = files.lock_shared();
  const IndexedName found = look_up_indexed(files, name);
  if (found.answer == IndexedName::Answer::found) {
    const std::optional<PlayerRecord> record = PlayerStore(files).read(found.record_no);
    require(record && record->name == name, "a name found is at its record");
  }
  indexed_free_records(files);
  return 0;
}
