// points.vpm, the line on the last game's total: it reads as its first line
// of at most 255 characters, and the file the run writes reads as the line
// it made.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_lines.h"
#include "week_files/last_game_points.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::week_files;
  using pool::fuzz::require;
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  const std::string line = parse_last_game_points(bytes);
  require(line.size() <= 255 && line.size() <= size, "the line is at most 255 characters");
  require(bytes.starts_with(line), "the line is the file's first characters");
  require(line.find_first_of("\r\n\x1a") == std::string::npos, "the line holds no line end");

  FuzzedDataProvider provider(data, size);
  const auto week = provider.ConsumeIntegral<std::int16_t>();
  // The total line of results.vpm, as the text reader gives it.
  const std::string total = pool::fuzz::one_line(provider.ConsumeRandomLengthString(8));
  const std::string made = format_last_game_points(week, total);
  pool::fuzz::require_equal(parse_last_game_points(format_last_game_points_file(week, total)), made,
                            "the written file reads as its line");
  require(week != 0 || made == kNoGamesScheduled, "week 0 has no games");
  return 0;
}
