// poolsetup's CSV schedule. A schedule that reads makes week files and a
// teams.all that the door's readers read as that season; one that does not
// read names a line of the file. Any fields written as a CSV line, quoted or
// not, split back into the same fields.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/text_reader.h"
#include "fuzz/fuzz_check.h"
#include "setup/schedule_csv.h"
#include "week_files/league_teams.h"
#include "week_files/week_file.h"

namespace {

using pool::fuzz::require;

// Takes the season through the door's own formats: teams and weeks are written as file text, read
// by the readers the door uses, and must equal what the schedule gave.
void check_season(const pool::setup::Season& season) {
  using namespace pool::week_files;
  std::string teams_all;
  for (const std::string& team : season.teams) pool::files::append_line(teams_all, team);
  require(parse_league_teams(teams_all) == season.teams, "teams.all reads as the season's teams");
  // Starts empty, which sorts before any lock time, so the first week passes. Comparing as text
  // puts times in order because each is 8 characters long: "27011013" comes before "27011713".
  std::string last_lock;
  for (const WeekFile& week : season.weeks) {
    require(week.games >= 1 && week.games <= 14, "a week has 1 to 14 games");
    require(week.games_teams.size() == static_cast<std::size_t>(week.games),
            "a game for each of the week's games");
    require(week.lock_time.size() == 8 && week.lock_time > last_lock,
            "each week locks later than the week before");
    last_lock = week.lock_time;
    for (const Matchup& game : week.games_teams) {
      require(!game.visitor.empty() && game.visitor.size() <= 13 && !game.home.empty() &&
                  game.home.size() <= 13,
              "team names are 1 to 13 characters");
      // Ties the two outputs together: a matchup naming a team that teams.all lacks fails here
      // even if each file reads well alone.
      require(pool::week_files::league_has_team(season.teams, game.visitor) &&
                  pool::week_files::league_has_team(season.teams, game.home),
              "every team of a week is in teams.all");
    }
    const std::string file = format_week_file(week);
    // The same text must read alike under all three readings. The week read into is made anew each
    // time, so nothing left from one reading can hide a field the next one misses.
    for (const WeekFileReading& reading : {kNextWeekLoad, kSeasonResetLoad, kNextWeekPicks}) {
      WeekFile read;
      pool::files::Status error;
      require((error = parse_week_file(file, reading, &read)).ok(), "a written week file reads");
      require(read == week, "a written week file reads as the week the schedule made");
    }
  }
}

// A field as a spreadsheet writes it: in quotes (inner quotes doubled),
// with blanks around the quotes or not, or bare when that reads the same.
std::string csv_field(const std::string& field, int style) {
  // A comma or quote would change the split, and blanks at either end would not survive outside
  // quotes. An empty field may stay bare; testing for it first keeps front() and back() off an
  // empty string.
  const bool bare_reads = field.find_first_of(",\"") == std::string::npos &&
                          (field.empty() || (field.front() != ' ' && field.front() != '\t' &&
                                             field.back() != ' ' && field.back() != '\t'));
  if (style == 0 && bare_reads) return field;
  // Style 2 puts a blank before the quotes and a tab after them. Style 0 arrives here when the
  // field cannot go bare, and is quoted like style 1: a,b becomes "a,b".
  std::string quoted = style == 2 ? " \"" : "\"";
  for (char c : field) {
    quoted.push_back(c);
    // An inner quote is doubled so it does not end the field: a"b is written "a""b".
    if (c == '"') quoted.push_back('"');
  }
  quoted += style == 2 ? "\"\t" : "\"";
  return quoted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view csv = pool::fuzz::as_text(data, size);
  pool::setup::Season season;
  pool::setup::ScheduleError error;
  if (pool::setup::parse_schedule(csv, &season, &error)) {
    require(!season.weeks.empty(), "a season has a week");
    check_season(season);
  } else {
    require(!error.message.empty(), "a schedule that does not read says why");
    const std::size_t lines =
        static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')) + 1;
    require(error.line >= 0 && static_cast<std::size_t>(error.line) <= lines,
            "the error names a line of the file");
  }

  FuzzedDataProvider provider(data, size);
  // At least one field, because even an empty line splits into one empty field.
  std::vector<std::string> fields(provider.ConsumeIntegralInRange<int>(1, 8));
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    fields[i] = provider.ConsumeRandomLengthString(20);
    // A line feed would end the line, and split_csv_line is given just one; other control bytes
    // stay in.
    fields[i].erase(std::remove(fields[i].begin(), fields[i].end(), '\n'), fields[i].end());
    if (i > 0) line += ',';
    line += csv_field(fields[i], provider.ConsumeIntegralInRange<int>(0, 2));
  }
  std::vector<std::string> split;
  require(pool::setup::split_csv_line(line, &split), "a written CSV line splits");
  require(split == fields, "a written CSV line splits into its fields");
  return 0;
}
