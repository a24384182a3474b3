// results.tmp and results.vpm, read for every number of games, and the
// slots of the last week's listing. Results written by the result entry
// read back as the same results and total.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "week_files/results_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::week_files;
  using pool::fuzz::require;
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  for (int games = -1; games <= 15; ++games) {
    const WeekResults read = parse_results(bytes, games);
    require(read.results.size() == static_cast<std::size_t>(games < 0 ? 0 : games),
            "a result for each game");
    for (const std::string& result : read.results) {
      require(result.size() <= 1, "a result is one character");
    }
  }
  const ResultSlots slots = parse_result_slots(bytes);
  for (const std::string& slot : slots.games) require(slot.size() <= 3, "a slot is 3 characters");
  require(slots.total.size() <= 3, "the total slot is 3 characters");

  FuzzedDataProvider provider(data, size);
  std::vector<std::string> answers(provider.ConsumeIntegralInRange<int>(0, 14));
  for (std::string& answer : answers)
    answer = std::string(1, provider.PickValueInArray({'H', 'V', 'T'}));
  const std::int16_t total = provider.ConsumeIntegral<std::int16_t>();
  const WeekResults again =
      parse_results(format_results(answers, total), static_cast<int>(answers.size()));
  require(again.results == answers, "written results read as the same results");
  require(again.total == total, "the written total reads as the same total");
  if (!answers.empty()) {
    const ResultSlots listed = parse_result_slots(format_results(answers, total));
    for (std::size_t i = 0; i < listed.games.size(); ++i) {
      pool::fuzz::require_equal(listed.games[i], i < answers.size() ? answers[i] : ".",
                                "the listing shows each written result in its slot");
    }
    pool::fuzz::require_equal(listed.total, std::to_string(total).substr(0, 3),
                              "the listing shows the written total");
  }
  return 0;
}
