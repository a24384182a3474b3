// The raw scores and cash bulletins as the ranking reads and sorts them.
// Whatever the bytes, the reader either reads entries or says which line is
// wrong, and the ranking fails exactly when the reader does; the sort leaves
// the same entries in ascending order; the forms the processing run writes
// read back as the players' keys and lines.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "standings/rank_standings.h"
#include "standings/sort_standings.h"
#include "week_files/raw_standings.h"

namespace {

// A name as the door keeps one: no line ends or control bytes.
std::string name_from(FuzzedDataProvider& provider) {
  std::string name = provider.ConsumeRandomLengthString(30);
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20) c = '.';
  }
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::week_files;
  using pool::fuzz::require;
  std::vector<RawStandingsEntry> entries;
  pool::files::Status error;
  if ((error = parse_raw_standings(pool::fuzz::as_text(data, size), &entries)).ok()) {
    require(!entries.empty(), "at least one entry is read");
    for (const RawStandingsEntry& entry : entries) {
      require(entry.text.size() <= kStandingsTextChars, "an entry's text is 72 characters");
    }
  } else {
    require(!error.message().empty(), "a failed read says why");
  }

  std::string ranked, rank_error;
  const bool read = (error = parse_raw_standings(pool::fuzz::as_text(data, size), &entries)).ok();
  require(pool::standings::rank_standings_text(pool::standings::StandingsKind::points, 1,
                                               pool::fuzz::as_text(data, size), &ranked,
                                               &rank_error) == read,
          "the ranking fails exactly when the raw form does not read");

  FuzzedDataProvider provider(data, size);
  std::vector<pool::standings::StandingEntry> table(provider.ConsumeIntegralInRange<int>(1, 64));
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Few distinct keys, so that equal keys meet the pivot; the extremes too.
    switch (provider.ConsumeIntegralInRange<int>(0, 3)) {
      case 0:
        table[i].key = provider.ConsumeIntegralInRange<std::int32_t>(-3, 3);
        break;
      case 1:
        table[i].key = INT32_MIN;
        break;
      case 2:
        table[i].key = INT32_MAX;
        break;
      default:
        table[i].key = provider.ConsumeIntegral<std::int32_t>();
        break;
    }
    table[i].text = std::to_string(i);
  }
  std::vector<pool::standings::StandingEntry> sorted = table;
  pool::standings::sort_standings(sorted, 0, static_cast<int>(sorted.size()) - 1);
  require(std::is_sorted(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.key < b.key; }),
          "the sort leaves the keys in ascending order");
  auto by_text = [](const auto& a, const auto& b) { return a.text < b.text; };
  std::sort(sorted.begin(), sorted.end(), by_text);
  std::sort(table.begin(), table.end(), by_text);
  require(sorted == table, "the sort keeps every entry");

  const std::int16_t min_games = provider.ConsumeIntegral<std::int16_t>();
  std::vector<StandingsPlayer> players(provider.ConsumeIntegralInRange<int>(1, 6));
  for (StandingsPlayer& player : players) {
    player.name = name_from(provider);
    player.games_played = provider.ConsumeIntegral<std::int16_t>();
    player.season_points = provider.ConsumeIntegral<std::int16_t>();
    player.week_points = provider.ConsumeIntegral<std::int16_t>();
    player.week_won = provider.ConsumeIntegral<std::int32_t>();
    player.week_lost = provider.ConsumeIntegral<std::int32_t>();
    player.cash = provider.ConsumeIntegral<std::int32_t>();
    player.picks_made = provider.ConsumeIntegral<std::int32_t>();
    player.picks_correct = provider.ConsumeIntegral<std::int32_t>();
    const std::string percentage =
        winning_percentage(player.picks_correct, player.picks_made, min_games);
    const double value = std::strtod(percentage.c_str(), nullptr);
    require(value >= 0 && value <= 100 && percentage.size() >= 4 &&
                percentage[percentage.size() - 3] == '.',
            "the percentage is 0.00 to 100.00, two decimals");
  }
  std::string scores = format_raw_standings_header();
  std::string cash = format_raw_standings_header();
  for (const StandingsPlayer& player : players) {
    scores += format_scores_entry(player, min_games);
    cash += format_cash_entry(player, min_games);
  }
  std::vector<RawStandingsEntry> scores_read, cash_read;
  require((error = parse_raw_standings(scores, &scores_read)).ok(),
          "a written scores bulletin reads");
  require((error = parse_raw_standings(cash, &cash_read)).ok(), "a written cash bulletin reads");
  require(scores_read.size() == players.size() && cash_read.size() == players.size(),
          "an entry for every player");
  for (std::size_t i = 0; i < players.size(); ++i) {
    require(scores_read[i].key == players[i].season_points, "the scores key is the points");
    require(cash_read[i].key == players[i].cash, "the cash key is the cash");
    pool::fuzz::require_equal(
        scores_read[i].text,
        format_scores_display_line(players[i], min_games).substr(0, kStandingsTextChars),
        "the scores text is the display line");
    pool::fuzz::require_equal(
        cash_read[i].text,
        format_cash_display_line(players[i], min_games).substr(0, kStandingsTextChars),
        "the cash text is the display line");
  }
  return 0;
}
