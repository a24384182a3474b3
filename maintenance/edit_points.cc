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

using door::int_text;
using door::long_text;

std::string upper(std::string text) {
  door::upcase(text);
  return text;
}

// Saves the record in memory and loads name's.
void load(Visit& visit, const std::string& name) {
  players::save_player(visit);
  players::find_or_enrol_player(visit, name);
}

// A question answered "Y".
bool yes(door::DoorServices& door, std::string_view question) {
  door.display(question);
  return door.input_line() == "Y";
}

// An answer line; nothing when it is empty (nothing changes then).
std::optional<std::string> answer(door::DoorServices& door, std::string_view prompt) {
  door.display(prompt);
  std::string typed = door.input_line();
  if (typed.empty()) return std::nullopt;
  return typed;
}

void edit_player(Visit& visit, const std::string& name) {
  door::DoorServices& door = visit.door;
  load(visit, name);
  players::PlayerRecord& record = visit.current;
  door.newline();
  door.display_line("@X0A" + name + "@X0E now has @X0C" + int_text(record.season_points) +
                    "@X0E points.");
  door.newline();
  if (yes(door, "@X0EChange total points? (Y/N) > ")) {
    door.newline();
    if (const std::optional<std::string> typed =
            answer(door, "@X0EEnter Users new total points: ")) {
      record.season_points = door::digits_value16(*typed);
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
  if (const std::optional<std::string> typed = answer(door, "@X0EEnter Users new Total Cash: ")) {
    record.cash = door::digits_value(*typed);
  }
  door.newline();
  door.display_line("@X0A" + name + "@X0E now has @X0C$" + long_text(record.cash) + ".");
  door.newline();
  door.press_enter();
}

void edit_team(Visit& visit, const std::string& name) {
  door::DoorServices& door = visit.door;
  load(visit, name);
  players::PlayerRecord& team = visit.current;
  door.display("@X0E" + name + " now has ");
  door.display(int_text(team.team_wins()) + " Wins, ");
  door.display(int_text(team.team_losses()) + " Losses, & ");
  door.display(int_text(team.team_ties()) + " Ties.");
  door.newline();
  door.display_line("@X0APress enter to NOT change a selection");
  if (const std::optional<std::string> typed = answer(door, "@X0BEnter Total Wins > ")) {
    team.team_wins() = door::digits_value16(*typed);
  }
  if (const std::optional<std::string> typed = answer(door, "@X0BEnter Total Losses > ")) {
    team.team_losses() = door::digits_value16(*typed);
  }
  if (const std::optional<std::string> typed = answer(door, "@X0BEnter total Ties > ")) {
    team.team_ties() = door::digits_value16(*typed);
  }
  door.newline();
  door.display("@X0E" + name + " now has @X0C");
  door.display(int_text(team.team_wins()) + "@X0E Wins,@X0C ");
  door.display(int_text(team.team_losses()) + "@X0E Losses, & @X09");
  door.display_line(int_text(team.team_ties()) + "@X0F Ties ");
  door.press_enter();
}

}  // namespace

void edit_points(Visit& visit) {
  door::DoorServices& door = visit.door;
  door::session::Session& session = visit.session;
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
      edit_player(visit, name);
    }
    if (!found) {
      for (const std::string& line : teams) {
        if (upper(line) != name) continue;
        found = true;
        edit_team(visit, name);
      }
      if (!found) {
        door.newline();
        door.display_line("@X0E Sorry, (@X0C" + name + "@X0E) was not found!");
        door.newline();
        door.press_enter();
      }
    }
  }
  players::save_player(visit);
  players::find_or_enrol_player(visit, session.own_name);
}

}  // namespace pool::maintenance
