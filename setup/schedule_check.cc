#include "setup/schedule_check.h"

#include "files/text_file.h"
#include "setup/season_warnings.h"
#include "week_files/week_file.h"
#include "week_files/week_file_names.h"

namespace pool::setup {

namespace {

// A season longer than any the door plays is no season to look at.
constexpr int kMostWeeksRead = 999;

}  // namespace

std::vector<Problem> schedule_warning_problems(
    const std::vector<std::pair<std::string, std::string>>& weeks, int first_to_come) {
  std::vector<week_files::WeekFile> season;
  for (const auto& [name, bytes] : weeks) {
    week_files::WeekFile week;
    // A week the door cannot read is told by the week's own check.
    if (!week_files::parse_week_file(bytes, week_files::kNextWeekLoad, &week).ok()) week = {};
    season.push_back(std::move(week));
  }
  std::vector<Problem> problems;
  for (const SeasonWarning& warning : season_warnings(season, first_to_come)) {
    const int line = warning.game < 0 ? 2 : 4 + 2 * warning.game + warning.side;
    problems.push_back({weeks[static_cast<std::size_t>(warning.week - first_to_come)].first, line,
                        0, Severity::troubles, warning.message});
  }
  return problems;
}

std::vector<Problem> check_schedule_warnings(files::DoorFiles& files, int first_to_come) {
  std::vector<std::pair<std::string, std::string>> weeks;
  for (int week = first_to_come; week <= kMostWeeksRead; ++week) {
    const std::string name = week_files::week_file_name(week);
    if (!files.exists(name)) break;
    weeks.emplace_back(name, files::read_whole_file(files, name));
  }
  return schedule_warning_problems(weeks, first_to_come);
}

}  // namespace pool::setup
