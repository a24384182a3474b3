#include "maintenance/edit_points.h"

#include <optional>
#include <string>
#include <vector>

#include "files/letter_case.h"
#include "players/roster.h"
#include "services/number_text.h"
#include "visit_state/player_file.h"
#include "week_files/week_file_store.h"

namespace pool::maintenance {
namespace {

using files::upper;
using services::int_text;
using services::long_text;

// Loads name's record, the caller's own written first (the sysop may be
// editing his own).
visit_state::PlayerHandle load(visit_state::Visit& visit, const std::string& name) {
  visit_state::save_player(visit, visit.caller);
  return visit_state::find_or_enrol_player(visit, name, visit.prompts);
}

// Writes what was edited, and takes the caller's own record back from the
// file: the edit may have been of it.
void store(visit_state::Visit& visit, visit_state::PlayerHandle& edited) {
  visit_state::save_player(visit, edited);
  visit.caller = visit_state::find_or_enrol_player(visit, visit.session.own_name, visit.prompts,
                                                   {visit.caller.number});
}

// A question answered "Y".
bool yes(services::DoorServices& door, std::string_view question) {
  door.display(question);
  return door.input_line() == "Y";
}

// An answer line; nothing when it is empty (nothing changes then).
std::optional<std::string> answer(services::DoorServices& door, std::string_view prompt) {
  door.display(prompt);
  std::string typed = door.input_line();
  if (typed.empty()) return std::nullopt;
  return typed;
}

// The whole number an answer holds: blanks around an optional sign and
// digits; nothing for anything else (or more digits than any field holds).
std::optional<std::int64_t> whole_number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// A new value for a field that holds low to high: asked again while the
// answer is no number in that range; nothing (the field is left as it is)
// for an answer without a digit, an empty one included.
std::optional<std::int64_t> field_answer(services::DoorServices& door, std::string_view prompt,
                                         std::int64_t low, std::int64_t high) {
  while (!door.session_over()) {
    const std::optional<std::string> typed = answer(door, prompt);
    if (!typed || typed->find_first_of("0123456789") == std::string::npos) return std::nullopt;
    const std::optional<std::int64_t> value = whole_number(*typed);
    if (value && *value >= low && *value <= high) return value;
    door.display_line("$RED$Enter a number from " + std::to_string(low) + " to " +
                      std::to_string(high) + ".");
  }
  return std::nullopt;
}

constexpr std::int64_t kMostPoints = 32767;     // a 16-bit count
constexpr std::int64_t kMostCash = 2147483647;  // 32-bit dollars

void edit_player(services::DoorServices& door, players::PlayerRecord& record,
                 const std::string& name) {
  door.newline();
  door.display_line("@X0A" + name + "@X0E now has @X0C" + int_text(record.season_points) +
                    "@X0E points.");
  door.newline();
  if (yes(door, "@X0EChange total points? (Y/N) > ")) {
    door.newline();
    if (const auto points =
            field_answer(door, "@X0EEnter Users new total points: ", 0, kMostPoints)) {
      record.season_points = static_cast<std::int16_t>(*points);
    }
    door.newline();
    door.display_line("@X0A" + name + "@X0E now has @X0C" + int_text(record.season_points) +
                      " @X0Epoints.");
    door.newline();
  }
  door.display_line("@X0A" + name + "@X0E also has @X0C$" + long_text(record.cash) + ".");
  door.newline();
  if (!yes(door, "@X0EChange Total Cash? (Y/N) > ")) return;
  door.newline();
  if (const auto cash = field_answer(door, "@X0EEnter Users new Total Cash: ", 0, kMostCash)) {
    record.cash = static_cast<std::int32_t>(*cash);
  }
  door.newline();
  door.display_line("@X0A" + name + "@X0E now has @X0C$" + long_text(record.cash) + ".");
  door.newline();
  door.press_enter();
}

void edit_team(services::DoorServices& door, players::PlayerRecord& team, const std::string& name) {
  door.display("@X0E" + name + " now has ");
  door.display(int_text(team.team_wins()) + " Wins, ");
  door.display(int_text(team.team_losses()) + " Losses, & ");
  door.display(int_text(team.team_ties()) + " Ties.");
  door.newline();
  door.display_line("@X0APress enter to NOT change a selection");
  if (const auto count = field_answer(door, "@X0BEnter Total Wins > ", 0, kMostPoints)) {
    team.team_wins() = static_cast<std::int16_t>(*count);
  }
  if (const auto count = field_answer(door, "@X0BEnter Total Losses > ", 0, kMostPoints)) {
    team.team_losses() = static_cast<std::int16_t>(*count);
  }
  if (const auto count = field_answer(door, "@X0BEnter total Ties > ", 0, kMostPoints)) {
    team.team_ties() = static_cast<std::int16_t>(*count);
  }
  door.newline();
  door.display("@X0E" + name + " now has @X0C");
  door.display(int_text(team.team_wins()) + "@X0E Wins,@X0C ");
  door.display(int_text(team.team_losses()) + "@X0E Losses, & @X09");
  door.display_line(int_text(team.team_ties()) + "@X0F Ties ");
  door.press_enter();
}

}  // namespace

void edit_points(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  const std::vector<std::string> roster = players::read_roster(door.files());
  const std::vector<std::string> teams = week_files::read_league_teams(door.files());

  door.newline();
  door.display_line("@X0FChanges do not effect Pick or Results screens until");
  door.display_line("@X0Fafter the next maintenance run is completed.");
  door.newline();
  door.display("@X0E User or Team Name to edit? > ");
  const std::string name = upper(door.edit_field(26, true, false));
  door.newline();
  door.newline();

  if (!name.empty()) {
    bool found = false;
    for (const std::string& line : roster) {
      if (upper(line) != name) continue;
      found = true;
      visit_state::PlayerHandle player = load(visit, name);
      edit_player(door, player.record, name);
      store(visit, player);
    }
    if (!found) {
      for (const std::string& line : teams) {
        if (upper(line) != name) continue;
        found = true;
        visit_state::PlayerHandle team = load(visit, name);
        edit_team(door, team.record, name);
        store(visit, team);
      }
      if (!found) {
        door.newline();
        door.display_line("@X0E Sorry, (@X0C" + name + "@X0E) was not found!");
        door.newline();
        door.press_enter();
      }
    }
  }
}

}  // namespace pool::maintenance
