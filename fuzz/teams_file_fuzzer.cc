// teams.vpm, read as the whole file and as a given number of games. The
// games read are what the written form of them reads as.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "week_files/teams_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::week_files;
  using pool::fuzz::require;
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  const int games = size == 0 ? 0 : data[0] % 16 - 1;  // -1 to 14
  const TeamsOfWeek counted = parse_teams_file(bytes, games);
  require(counted.size() == static_cast<std::size_t>(games < 0 ? 0 : games),
          "exactly the games asked for");
  const std::string written = format_teams_file(counted);
  require(parse_teams_file(written, games) == counted, "written games read as the same games");
  const TeamsOfWeek whole = parse_teams_file(bytes);
  require(parse_teams_file(format_teams_file(whole)) == whole,
          "the whole file written reads as the same games");
  return 0;
}
