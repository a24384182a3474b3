// weekly.vpm, the winners by week: every line read is at most 100
// characters; the list copied to the bulletin reads as the list, and the
// new list of a run reads as the old lines and the week's line.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/text_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/text_lines.h"
#include "week_files/weekly_winners.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::week_files;
  using pool::fuzz::require;
  FuzzedDataProvider provider(data, size);
  const std::string name = pool::fuzz::one_line(provider.ConsumeRandomLengthString(40));
  const auto week = provider.ConsumeIntegral<std::int16_t>();
  const auto score = provider.ConsumeIntegral<std::int16_t>();
  const std::string old_list = provider.ConsumeRemainingBytesAsString();

  const std::vector<std::string> lines = parse_weekly_lines(old_list);
  require(lines.size() <=
              pool::files::count_line_feeds(old_list) +
                  static_cast<std::size_t>(std::count(old_list.begin(), old_list.end(), '\r')) + 1,
          "no more lines than the file holds");
  for (const std::string& line : lines) {
    require(line.size() <= kWeeklyLineChars, "a line is at most 100 characters");
  }
  const std::string copy = copy_weekly_lines(old_list);
  require(parse_weekly_lines(copy) == lines, "the bulletin copy reads as the list");
  require(copy_weekly_lines(copy) == copy, "a copy of the copy is the copy");

  const std::string line = format_weekly_winner_line(name, week, score);
  std::vector<std::string> expected = lines;
  expected.push_back(line.substr(0, kWeeklyLineChars));
  require(parse_weekly_lines(append_weekly_winner(old_list, line)) == expected,
          "the new list reads as the old lines and the week's line");
  require(parse_weekly_lines(format_weekly_header()).size() == 5, "the header is five lines");
  return 0;
}
