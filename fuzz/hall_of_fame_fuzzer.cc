// hofpts.vpm and hofcash.vpm, the all-time hall of fame lists. A list read
// is written and read back the same (points in 16 bits); an error names the
// line whose word is not a number; a merged list keeps at most ten places,
// best first, and the screen is made for any lists.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_lines.h"
#include "maintenance/hall_of_fame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::maintenance;
  using pool::fuzz::require;
  FuzzedDataProvider provider(data, size);
  HallOfFameEntry leader;
  leader.name = pool::fuzz::one_line(provider.ConsumeRandomLengthString(25));
  leader.value = provider.ConsumeIntegral<std::int32_t>();
  const std::string bytes = provider.ConsumeRemainingBytesAsString();
  HallOfFameList lists[2];
  for (bool points : {true, false}) {
    HallOfFameList& list = lists[points ? 0 : 1];
    std::string error;
    if (!parse_hall_of_fame_list(bytes, points, &list, &error)) {
      require(pool::fuzz::names_line_without_number(bytes, error),
              "the error names the line that is not a number");
      list = new_hall_of_fame_list();
      continue;
    }
    for (const HallOfFameEntry& entry : list) {
      require(entry.name.size() <= 25, "a name is at most 25 characters");
      require(!points || (entry.value >= INT16_MIN && entry.value <= INT16_MAX),
              "points keep 16 bits");
    }
    HallOfFameList again;
    require(parse_hall_of_fame_list(format_hall_of_fame_list(list), points, &again, &error),
            "a written list reads");
    require(again == list, "a written list reads as the same list");

    HallOfFameEntry entered = leader;
    if (points) entered.value = static_cast<std::int16_t>(entered.value);
    const HallOfFameList merged = merge_into_hall_of_fame(list, entered);
    require(merged.size() <= kHallOfFamePlaces, "at most ten places are kept");
    HallOfFameList back;
    require(parse_hall_of_fame_list(format_hall_of_fame_list(merged), points, &back, &error) &&
                back == merged,
            "a merged list written reads as itself");
  }
  format_hall_of_fame_screen(leader, leader, lists[0], lists[1]);
  return 0;
}
