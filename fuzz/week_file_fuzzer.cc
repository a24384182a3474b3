// The week file, in each of the three ways the door reads it. What the
// processing run reads is what the schedule tool's form of it reads as.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "week_files/week_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::week_files;
  using pool::fuzz::require;
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  for (const WeekFileReading& reading : {kNextWeekLoad, kSeasonResetLoad, kNextWeekPicks}) {
    WeekFile week;
    pool::files::Status error;
    if (!(error = parse_week_file(bytes, reading, &week)).ok()) continue;
    // A negative count is read as it stands (every reader of it takes it as
    // no games); more than 14 never.
    require(week.games <= 14, "a week has at most 14 games");
    require(!reading.two_lines_per_game ||
                week.games_teams.size() == static_cast<std::size_t>(std::max<int>(week.games, 0)),
            "a game for each of the week's games");
    for (const Matchup& game : week.games_teams) {
      require(game.visitor.size() <= reading.team_name_chars &&
                  game.home.size() <= reading.team_name_chars,
              "team names are cut to the reader's length");
    }
    if (&reading == &kNextWeekLoad) {
      WeekFile again;
      require((error = parse_week_file(format_week_file(week), reading, &again)).ok(),
              "a written week file reads");
      require(again == week, "a written week file reads as the same week");
    }
  }
  return 0;
}
