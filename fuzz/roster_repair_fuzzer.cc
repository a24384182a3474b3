// poolsetup's roster repairs on whatever pool.vpm and users.vpm hold, in a
// directory of the harness's own through the door's files. The roster is
// written afresh as the player records' names in record order, each once,
// and pool.vpm is left as it was; a player taken off leaves every other
// record's bytes where they were, his own a free record, and the roster
// without his lines. A refusal (a damaged file, a team, a name in neither
// file) changes neither file.

#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "files/door_exit.h"
#include "files/door_files.h"
#include "files/file_system.h"
#include "files/letter_case.h"
#include "files/text_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_directory.h"
#include "players/player_record.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "setup/roster_repair.h"

namespace {

using pool::fuzz::require;
using pool::fuzz::require_equal;
namespace files = pool::files;
namespace players = pool::players;

// Time stands still and sleeps return at once, so a run does not depend on the real clock. Code
// that waits for monotonic_ms to advance would not see it do so.
class StillClock final : public pool::files::Clock {
 public:
  std::time_t wall_now() override { return 1798200000; }
  std::int64_t monotonic_ms() override { return 0; }
  void sleep_ms(std::int64_t) override {}
};

// A refusal ends the repair as poolsetup's does: DoorExit, nothing logged.
class RefusingReports final : public files::FileReports {
 public:
  void console(std::string_view) override {}
  // Has to leave by throwing, as it may not return; the harness catches the DoorExit and counts
  // the run as refused.
  [[noreturn]] void fatal(std::string_view) override { throw files::DoorExit{99}; }
  void log_error(std::string_view) override {}
  void waiting_for_files() override {}
};

using pool::fuzz::InDoorDirectory;

// No value means no file, while an empty string makes a file of no bytes. The old file is removed
// first, so a missing file is really missing. A failed open or write aborts, as the checks would
// then compare against contents that were never there.
void write_bytes(const char* name, const std::optional<std::string>& bytes) {
  std::filesystem::remove(name);
  if (!bytes) return;
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) std::abort();
  if (!bytes->empty() && std::fwrite(bytes->data(), 1, bytes->size(), file) != bytes->size()) {
    std::abort();
  }
  std::fclose(file);
}

// Gives no value when the file cannot be opened, which keeps a missing file apart from an empty
// one when the contents are compared before and after.
std::optional<std::string> read_bytes(const char* name) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  std::fclose(file);
  return bytes;
}

// The name's first byte is its length and the characters follow. A damaged length is cut to the
// field: 3 takes three characters, 200 takes 25. The record must not be empty.
std::string stored_name(std::string_view record) {
  const auto length = static_cast<unsigned char>(record[0]);
  return std::string(record.substr(1, std::min<std::size_t>(length, 25)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const bool remove = provider.ConsumeBool();
  // pool.vpm: records as the door writes them (players, teams, free ones),
  // then perhaps a byte changed and a torn tail.
  std::string pool;
  // Keeps the names as drawn, up to 30 characters, so a name picked from here can be longer than
  // the 25 a record stores.
  std::vector<std::string> names;
  const int records = provider.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < records; ++i) {
    players::PlayerRecord record = players::blank_record();
    // 0 leaves the blank record's own name, a free record; 1 is a player; 2 is a team, marked by
    // "A" in the first pick. A drawn name may still be empty or "*".
    const int kind = provider.ConsumeIntegralInRange(0, 2);
    if (kind > 0) record.name = provider.ConsumeRandomLengthString(30);
    if (kind == 2) record.picks[0] = "A";
    record.cash = provider.ConsumeIntegral<std::int32_t>();
    names.push_back(record.name);
    pool += players::encode_record(record);
  }
  // The test for an empty pool also guards the range below, where size() - 1 would wrap round to a
  // huge number.
  if (!pool.empty() && provider.ConsumeBool()) {
    pool[provider.ConsumeIntegralInRange<std::size_t>(0, pool.size() - 1)] =
        static_cast<char>(provider.ConsumeIntegral<std::uint8_t>());
  }
  // The tail can be longer than a record: 400 bytes are one more whole record of raw bytes and 92
  // left over. Whole records are therefore counted from the pool's size further down, not from the
  // number drawn.
  pool += provider.ConsumeRandomLengthString(400);
  std::optional<std::string> roster;
  // Having no roster file at all is one of the cases.
  if (provider.ConsumeBool()) roster = provider.ConsumeRandomLengthString(300);
  std::string name = provider.ConsumeRandomLengthString(30);
  // A random name would seldom match a record, so half the choices take one that was written and
  // let the removal find somebody.
  if (!names.empty() && provider.ConsumeBool()) {
    name = names[provider.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
  }
  const std::vector<std::string> teams = {provider.ConsumeRandomLengthString(14)};

  const InDoorDirectory in_door_directory("roster_repair_fuzzer");
  // Static, so both outlive each run's DoorFiles, which is given them.
  static StillClock clock;
  static RefusingReports reports;
  files::DoorFiles files(files::posix_file_system(), clock, reports, {1, false});
  write_bytes(players::kPlayerFile, pool);
  write_bytes(players::kRosterFile, roster);

  bool refused = false;
  pool::setup::RosterRebuild rebuild;
  pool::setup::RemovedPlayer removed;
  // Only DoorExit counts as a refusal; any other exception escapes and is reported as a crash.
  try {
    if (remove) {
      removed = pool::setup::remove_player(files, name, teams);
    } else {
      rebuild = pool::setup::rebuild_roster(files, teams);
    }
  } catch (const files::DoorExit&) {
    refused = true;
  }
  // Read with plain stdio rather than through DoorFiles, so the checks see what is on the disk.
  const std::optional<std::string> pool_after = read_bytes(players::kPlayerFile);
  const std::optional<std::string> roster_after = read_bytes(players::kRosterFile);
  require(!files.exists(files::kJournalFile), "no journal is left");
  if (refused) {
    require(pool_after == pool, "a refusal leaves pool.vpm as it was");
    // Compares optionals, so a roster that was missing must still be missing.
    require(roster_after == roster, "a refusal leaves users.vpm as it was");
    return 0;
  }
  require(pool_after.has_value(), "pool.vpm is still there");
  // Rounds down, leaving a torn tail out: 700 bytes are 2 whole records and 84 bytes over.
  const std::size_t whole = pool.size() / players::kRecordSize;
  if (!remove) {
    require(pool_after == pool, "a rebuild leaves pool.vpm as it was");
    std::string expected;
    for (const std::string& written : rebuild.names) {
      require(written != "*" && !written.empty(), "no free record's name is written");
      files::append_line(expected, written);
    }
    // A rebuild that writes no names may leave an empty roster or none; both compare as empty
    // text.
    require_equal(roster_after.value_or(""), expected, "the roster holds the names written");
    std::unordered_set<std::string> seen;
    for (const std::string& written : rebuild.names) {
      require(seen.insert(written).second, "each name is written once");
    }
    return 0;
  }
  // The loop below cuts both pools at the same offsets, so their sizes have to agree first.
  require(pool_after->size() == pool.size(), "a removal moves no record");
  // Upper case comes first and the stored form second, so "ann" is looked for as "ANN".
  const std::string key(players::stored_form(pool::files::upper(name)));
  require(removed.name == key, "the name taken off is the one asked for, as stored");
  const std::string blank = players::encode_record(players::blank_record());
  for (std::size_t number = 0; number < whole; ++number) {
    const std::string_view before =
        std::string_view(pool).substr(number * players::kRecordSize, players::kRecordSize);
    const std::string_view after =
        std::string_view(*pool_after).substr(number * players::kRecordSize, players::kRecordSize);
    // Checked both ways: a record listed as freed must have been the player's, and one not listed
    // must not have been. This catches a removal that stops at the first of several records with
    // the name.
    const bool freed = std::find(removed.freed.begin(), removed.freed.end(),
                                 static_cast<std::int32_t>(number)) != removed.freed.end();
    if (freed) {
      require(stored_name(before) == key, "only the player's own records are freed");
      // The whole record is compared, so no figure of the player's may remain behind a cleared
      // name.
      require(after == blank, "a freed record holds a new record's values");
    } else {
      require(after == before, "every other record keeps its bytes");
      require(stored_name(before) != key, "every record of the player is freed");
    }
  }
  // With no tail both substrings start at the very end and are empty, which substr allows.
  require_equal(pool_after->substr(whole * players::kRecordSize),
                pool.substr(whole * players::kRecordSize), "a torn tail stays as it was");
  return 0;
}
