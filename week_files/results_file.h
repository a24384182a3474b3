#pragma once
// results.tmp and results.vpm: one line per game, "H" home team won, "V"
// visitor won, "T" tie, then the total points of the last game. The run
// renames results.tmp to results.vpm; the season reset leaves results.vpm
// empty.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pool::week_files {

struct WeekResults {
  // Each game's line cut to its first character: "H", "V", "T", whatever
  // else stood there, or "" for an empty line or a line past the end.
  std::vector<std::string> results;
  std::string total_text;             // the total line, up to 255 characters
  std::optional<std::int32_t> total;  // the total line as a number line; 0 past the end

  bool operator==(const WeekResults&) const = default;
};

// Pure, never fails: reads games result lines (none when games is 0 or
// less), then the total line. total is nothing when the total line is not a
// decimal number (the scoring reads it as a number and treats that as fatal).
// A reader that stops at the total line (last week's results) asks for 14
// games and takes the results up to the first "" or digit.
WeekResults parse_results(std::string_view bytes, int games);

// results.tmp as result entry and the generated results write it: each
// answer on a line of its own, then the total in decimal.
std::string format_results(const std::vector<std::string>& results, std::int16_t total);

// The actual-results line of the last week's listing reads the file into 14
// result slots and a total slot, each at most 3 characters and "." until
// filled. Line 1 goes to slot 1 (an empty file gives slot 1 ""); every later
// line but the last goes to the next slot; the last line of the file goes to
// the total slot. Lines that find no slot left are passed over.
struct ResultSlots {
  std::array<std::string, 14> games;
  std::string total;

  bool operator==(const ResultSlots&) const = default;
};
ResultSlots parse_result_slots(std::string_view bytes);

// True when a result line read one character at a time marks the end of the
// game lines: empty, or a digit (the total line).
bool ends_result_lines(std::string_view result);

}  // namespace pool::week_files
