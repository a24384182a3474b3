// pool.vpm's 308-byte record. Any 308 bytes decode, and what they decode to
// is written and read back unchanged; a record made of any values within the
// fields' widths comes back as it went in. The check of the figures the door
// never writes takes any 308 bytes, and on a written record it agrees with
// the same check made on the decoded fields.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "players/player_record.h"
#include "players/unwritten_figures.h"

namespace {

using namespace pool::players;
using pool::fuzz::require;

void fill(FuzzedDataProvider& provider, std::array<std::string, kGames>& picks) {
  for (std::string& pick : picks) pick = provider.ConsumeRandomLengthString(1);
}

void fill(FuzzedDataProvider& provider, std::array<std::int32_t, kGames>& numbers) {
  for (std::int32_t& n : numbers) n = provider.ConsumeIntegral<std::int32_t>();
}

bool pick_written(const std::string& pick) {
  return pick.empty() || pick == " " || pick == "H" || pick == "V" || pick == "T";
}

// Every figure of the decoded record as the door writes it.
bool figures_written(const PlayerRecord& record) {
  if (record.picks[0] == "A" || record.name == "*") return true;
  bool written = record.cash >= 0 && record.week_won >= 0 && record.week_lost >= 0 &&
                 record.week_points >= 0 && record.season_points >= 0 && record.weeks_scored >= 0 &&
                 record.games_played >= 0;
  for (std::int16_t guess :
       {record.total_guess, record.home_guess, record.next_total_guess, record.next_home_guess}) {
    written = written && guess >= 0 && guess <= 99;
  }
  for (const auto* wagers : {&record.wagers, &record.next_wagers, &record.last_wagers}) {
    for (std::int32_t wager : *wagers) written = written && wager >= 0;
  }
  for (const auto* picks : {&record.picks, &record.last_picks, &record.next_picks}) {
    for (const std::string& pick : *picks) written = written && pick_written(pick);
  }
  return written && (record.played.empty() || record.played == " " || record.played == "Y" ||
                     record.played == "N");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  const std::optional<PlayerRecord> raw = decode_record(bytes.substr(0, kRecordSize));
  require(raw.has_value() == (size >= kRecordSize), "exactly 308 bytes decode");
  if (raw) {
    const std::string written = encode_record(*raw);
    require(written.size() == kRecordSize, "a record is written as 308 bytes");
    require(decode_record(written) == raw, "a decoded record is written and read unchanged");
    (void)unwritten_figure(bytes.substr(0, kRecordSize));
    require(unwritten_figure(written).has_value() == !figures_written(*raw),
            "the figures the door never writes are found in the bytes as in the fields");
  }

  FuzzedDataProvider provider(data, size);
  PlayerRecord record;
  record.name = provider.ConsumeRandomLengthString(kNameLength);
  fill(provider, record.picks);
  fill(provider, record.last_picks);
  fill(provider, record.wagers);
  record.cash = provider.ConsumeIntegral<std::int32_t>();
  record.week_won = provider.ConsumeIntegral<std::int32_t>();
  record.week_lost = provider.ConsumeIntegral<std::int32_t>();
  fill(provider, record.next_picks);
  fill(provider, record.next_wagers);
  record.next_total_guess = provider.ConsumeIntegral<std::int16_t>();
  record.next_home_guess = provider.ConsumeIntegral<std::int16_t>();
  fill(provider, record.last_wagers);
  record.played = provider.ConsumeRandomLengthString(1);
  record.week_points = provider.ConsumeIntegral<std::int16_t>();
  record.total_guess = provider.ConsumeIntegral<std::int16_t>();
  record.season_points = provider.ConsumeIntegral<std::int16_t>();
  record.home_guess = provider.ConsumeIntegral<std::int16_t>();
  record.weeks_scored = provider.ConsumeIntegral<std::int16_t>();
  record.games_played = provider.ConsumeIntegral<std::int16_t>();
  const std::string written = encode_record(record);
  require(written.size() == kRecordSize, "a record is written as 308 bytes");
  require(decode_record(written) == record, "a record is read back as it was written");
  return 0;
}
