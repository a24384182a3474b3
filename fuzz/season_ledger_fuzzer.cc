// ledger.csv, the season's ledger: any bytes are read or refused with the
// file and a line of it named, never a crash; what is read, written again,
// reads the same; and any line the run writes (any name, any figures the
// reader takes) reads back as it was written.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "week_files/season_ledger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::week_files;
  using pool::fuzz::require;
  FuzzedDataProvider provider(data, size);
  LedgerLine line;
  line.week = provider.ConsumeIntegral<std::int16_t>();
  line.name = provider.ConsumeRandomLengthString(40);
  line.picked = provider.ConsumeIntegralInRange<std::int16_t>(0, kLedgerMostGames);
  line.correct = provider.ConsumeIntegralInRange<std::int16_t>(0, line.picked);
  line.bonus = provider.ConsumeIntegralInRange<std::int16_t>(0, 100);
  line.points = provider.ConsumeIntegral<std::int16_t>();
  line.won = provider.ConsumeIntegral<std::int32_t>();
  line.lost = provider.ConsumeIntegral<std::int32_t>();
  line.cash = provider.ConsumeIntegral<std::int32_t>();
  line.rank = provider.ConsumeIntegralInRange<std::int32_t>(1, 2147483647);
  const std::string bytes = provider.ConsumeRemainingBytesAsString();

  // The written line reads back, its name less the trailing blanks.
  std::vector<LedgerWeek> weeks;
  std::string error;
  require(parse_ledger(format_ledger_header() + format_ledger_line(line), &weeks, &error),
          "a written line reads");
  LedgerLine expected = line;
  while (!expected.name.empty() && expected.name.back() == ' ') expected.name.pop_back();
  require(weeks.size() == 1 && weeks[0].lines.size() == 1 && weeks[0].lines[0] == expected,
          "a written line reads back as it was written");

  // Any bytes: read and written again they read the same, or refused
  // naming the file and a line.
  if (parse_ledger(bytes, &weeks, &error)) {
    std::string again = format_ledger_header();
    std::vector<LedgerWeek> trimmed = weeks;
    for (LedgerWeek& week : trimmed) {
      require(!week.lines.empty(), "a week holds lines");
      for (LedgerLine& read : week.lines) {
        require(read.week == week.week, "a line is in its week");
        require(read.picked >= 0 && read.picked <= kLedgerMostGames, "picked is 0 to 14");
        require(read.correct >= 0 && read.correct <= read.picked, "correct is 0 to picked");
        require(read.bonus >= 0 && read.rank >= 1, "the bonus is 0 or more, the rank 1 or more");
        again += format_ledger_line(read);
        while (!read.name.empty() && read.name.back() == ' ') read.name.pop_back();
      }
    }
    std::vector<LedgerWeek> reread;
    require(parse_ledger(again, &reread, &error), "a ledger written again reads");
    require(reread == trimmed, "a ledger written again reads the same, names trimmed");
  } else {
    require(error.starts_with("ledger.csv line "), "a refusal names the file and a line");
    require(weeks.empty(), "a refused ledger gives no weeks");
  }
  return 0;
}
