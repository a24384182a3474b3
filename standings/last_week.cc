#include "standings/last_week.h"

#include <string>
#include <vector>

#include "files/text_file.h"
#include "services/number_text.h"
#include "visit_state/visit.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"

namespace pool::standings {
namespace {

using services::long_text;

// A pick of no game: the blank of a record, or an empty field.
bool no_pick(std::string_view pick) { return pick.empty() || pick == " "; }

}  // namespace

void show_game_result(services::DoorServices& door, std::string_view result,
                      std::string_view sentence, std::string_view last_pick,
                      std::int32_t last_wager) {
  if (week_files::ends_result_lines(result)) return;
  door.display(sentence);
  if (no_pick(last_pick)) {
    door.display_line(" @X0BYou did not play!");
  } else if (last_pick == result) {
    door.display_line(" @X0EYou @X0AWON   @X0F$" + long_text(last_wager));
  } else {
    door.display_line(" @X0EYou @X0CLOST  @X0F$" + long_text(last_wager));
  }
}

void show_last_week(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  visit_state::clear_if_ansi(door, visit.session);
  if (!door.files().exists(week_files::kLastWeekWinnerFile)) {
    door.display("@X0CNo results the 1st week.");
    return;
  }
  const std::vector<std::string> sentences =
      week_files::read_result_sentences(door.files(), players::kGames);
  const week_files::WeekResults results = week_files::parse_results(
      files::read_whole_file(door.files(), week_files::kResultsFile), players::kGames);
  const std::string points = week_files::read_last_game_points(door.files());

  door.display_line("   @X0E Results from last week's games...");
  door.newline();
  const players::PlayerRecord& me = visit.caller.record;
  for (int game = 0; game < players::kGames; ++game) {
    const std::size_t k = static_cast<std::size_t>(game);
    show_game_result(door, results.results[k], sentences[k], me.last_picks[k], me.last_wagers[k]);
  }
  door.newline();
  door.display_line(points);
  door.newline();
  door.display("@X0EYou won @X0A$" + long_text(me.week_won) + " @X0Eand lost @X0C$" +
               long_text(me.week_lost) + "@X0E.");
  door.display_line("  @X0EYou have @X0D$" + long_text(me.cash) + "@X0E available to wager.");
  door.press_enter();
}

}  // namespace pool::standings
