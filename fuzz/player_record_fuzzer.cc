// pool.vpm's 308-byte record. Any 308 bytes decode, and what they decode to
// is written and read back unchanged; a record made of any values within the
// fields' widths comes back as it went in.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "players/player_record.h"

namespace {

using namespace pool::players;
using pool::fuzz::require;

void fill(FuzzedDataProvider& provider, std::array<std::string, kGames>& picks) {
  for (std::string& pick : picks) pick = provider.ConsumeRandomLengthString(1);
}

void fill(FuzzedDataProvider& provider, std::array<std::int32_t, kGames>& numbers) {
  for (std::int32_t& n : numbers) n = provider.ConsumeIntegral<std::int32_t>();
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
