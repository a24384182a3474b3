#include "session/configuration_check.h"

#include "files/digits.h"
#include "files/letter_case.h"

namespace pool::session {

namespace {

// The starting week: a number, or the week file's name a season reset
// leaves there ("WEEK3", any letter case).
bool is_season_start(const std::string& text) {
  if (files::all_digits(text)) return true;
  if (text.size() < 5) return false;
  return files::upper(text.substr(0, 4)) == "WEEK" && files::all_digits(text.substr(4));
}

class Problems {
 public:
  void text(int line, const std::string& value, bool good, const std::string& wanted) {
    if (!good) add(line, "holds \"" + value + "\": " + wanted + " belongs there");
  }
  void empty_line(int line, const std::string& message) { add(line, "is empty: " + message); }
  std::vector<ConfigurationProblem> done() { return std::move(problems_); }

 private:
  void add(int line, const std::string& what) {
    problems_.push_back({line, "line " + std::to_string(line) + " " + what});
  }
  std::vector<ConfigurationProblem> problems_;
};

}  // namespace

std::vector<ConfigurationProblem> configuration_problems(const Configuration& config) {
  Problems problems;
  // The menus' "Quit to" item names the board; without a name the door
  // stops like any other damaged setting.
  if (config.bbs_name.empty()) problems.empty_line(3, "Error in Config file, Invalid BBS Name.");
  problems.text(6, config.early_picking.text(), !config.early_picking.is(YesNo::other),
                "Y (next week's games may be picked early) or N");
  problems.text(11, config.reset_picks.text(), !config.reset_picks.is(ResetPicks::other),
                "HOME or NULL (the picks after the weekly run)");
  problems.text(12, config.lock_state.text(), !config.lock_state.is(LockState::other),
                "LOCKED or UNLOCKED");
  problems.text(20, config.season_start, is_season_start(config.season_start),
                "the week a season starts at, a number (or WEEK and a number)");
  return problems.done();
}

std::optional<std::string> configuration_error(const Configuration& config,
                                               const std::string& file_name) {
  const std::vector<ConfigurationProblem> problems = configuration_problems(config);
  if (problems.empty()) return std::nullopt;
  return file_name + ": " + problems.front().text;
}

}  // namespace pool::session
