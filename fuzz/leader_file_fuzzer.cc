// lastweek.vpm, high.vpm and cash.vpm. A leader read keeps its lines'
// lengths; what the run writes from a leader reads back as that leader.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_lines.h"
#include "week_files/leader_file.h"

// Each input is used twice: its raw bytes are parsed as a leader file, then the same bytes supply
// a name and a number to format. Both halves end in a format and parse round trip, the first only
// when the value read gives a number.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::week_files;
  using pool::fuzz::require;
  using pool::fuzz::require_equal;
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  const LeaderEntry read = parse_leader_file(bytes);
  require(read.name.size() <= 25, "a leader's name is at most 25 characters");
  require(read.value.size() <= 255, "a leader's value line is at most 255 characters");
  require(read.name.size() + read.value.size() <= size, "a leader holds no more than the file");
  const std::optional<std::int32_t> number = leader_number(read);
  if (number) {
    const LeaderEntry again = parse_leader_file(format_leader_file(read.name, *number));
    require_equal(again.name, read.name, "a leader written reads as the same name");
    // Both sides are optionals and number holds a value here, so a second read that gives no
    // number fails too.
    require(leader_number(again) == number, "a leader written reads as the same number");
  }

  FuzzedDataProvider provider(data, size);
  const std::string name = pool::fuzz::one_line(provider.ConsumeRandomLengthString(40));
  const std::int32_t value = provider.ConsumeIntegral<std::int32_t>();
  const LeaderEntry written = parse_leader_file(format_leader_file(name, value));
  // The name may be longer than the 25 characters a read keeps: one of 40 must come back as its
  // first 25, one of 10 whole.
  require_equal(written.name, name.substr(0, 25), "the written name reads cut to 25");
  require(leader_number(written) == value, "the written number reads as itself");
  return 0;
}
