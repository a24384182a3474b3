// The week's settlement over any pool.vpm bytes, roster and results: it
// never fails but on the results' total, every roster name has a record
// afterwards, a settled record is one encoding its decoded form writes
// again, and a torn last record is kept unless a record was added after
// the last whole one.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "maintenance/settle_week.h"
#include "players/player_record.h"
#include "players/record_view.h"

namespace {

using namespace pool;
using pool::fuzz::require;

// Splits at either line-end byte and drops empty lines, so a CR LF pair adds no empty name:
// "ANN\r\nBOB" gives ANN and BOB. Names are cut to the width a record stores, or the search for
// each roster name at the end could not match.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n' || c == '\r') {
      if (!line.empty()) lines.push_back(line.substr(0, players::kNameLength));
      line.clear();
    } else {
      line += c;
    }
  }
  // The last line counts even without a line end.
  if (!line.empty()) lines.push_back(line.substr(0, players::kNameLength));
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  maintenance::WeekInputs in;
  in.config.scores_bulletin = "SCORES";
  in.config.cash_bulletin = "CASH";
  in.config.winners_bulletin = "WINNERS";
  in.week = provider.ConsumeIntegralInRange<std::int16_t>(0, 20);
  // The week and the number of games each stand in two places, the inputs and the configuration,
  // and are kept equal here.
  in.config.current_week = in.week;
  // Goes one past either end of the usual 0 to 14, so the settlement also meets counts no week
  // should have.
  in.games = provider.ConsumeIntegralInRange<std::int16_t>(-1, 15);
  in.config.games_this_week = in.games;
  in.bonus = provider.ConsumeIntegralInRange<std::int16_t>(0, 100);
  in.min_games = provider.ConsumeIntegral<std::int16_t>();
  in.reset_to_home = provider.ConsumeBool();
  in.season_ending = provider.ConsumeBool();
  in.config_file_name = "pool.cnf";
  in.roster = lines_of(provider.ConsumeRandomLengthString(400));
  in.own_name = "SAM SYSOP";
  in.own_name_on_roster = provider.ConsumeBool();
  in.results_entry = provider.ConsumeRandomLengthString(80);
  in.values.last_game_total = provider.ConsumeIntegral<std::int16_t>();
  in.values.last_game_home_score = provider.ConsumeIntegral<std::int16_t>();
  in.teams_text = provider.ConsumeRandomLengthString(200);
  // A next week is given only while the season goes on; in its last week the field stays unset.
  if (!in.season_ending) {
    week_files::WeekFile next;
    next.games = 1;
    next.lock_time = "27011013";
    next.games_teams = {{"Bears", "Jets"}};
    in.next_week = next;
  }
  // Drawn last, as it takes all the bytes the other draws left.
  std::string pool = provider.ConsumeRemainingBytesAsString();
  // Measured before settling, because settle_week changes the pool in place. For example, 400
  // bytes are 1 whole record and a tail of 92.
  const std::size_t whole = pool.size() / players::kRecordSize;
  const std::string tail = pool.substr(whole * players::kRecordSize);

  const maintenance::WeekOutcome outcome = maintenance::settle_week(in, pool);
  if (outcome.fatal) {
    require(outcome.changes.empty(), "a week that cannot be settled changes no file");
    return 0;
  }
  const std::size_t after = pool.size() / players::kRecordSize;
  require(after >= whole, "no record goes");
  // A size that is an exact multiple is not checked, as an added record may have taken the tail's
  // place. Otherwise the count must be unchanged and the tail the same bytes.
  if (pool.size() % players::kRecordSize != 0) {
    require(after == whole && pool.substr(after * players::kRecordSize) == tail,
            "a torn last record is kept when nothing was added after the last whole one");
  }
  for (const std::string& name : in.roster) {
    bool found = false;
    // Stops at the first record with the name; later ones with the same name are not looked at.
    for (std::size_t n = 0; n < after && !found; ++n) {
      std::string record = pool.substr(n * players::kRecordSize, players::kRecordSize);
      const players::RecordView view(record.data());
      if (view.name() != name) continue;
      found = true;
      // Compares bytes, not fields, so stray bytes left in the record fail too. The decode has a
      // value, as the record was cut at full size.
      require(players::encode_record(*players::decode_record(record)) == record,
              "a settled record is written as encoded");
    }
    require(found, "every roster name has a record");
  }
  return 0;
}
