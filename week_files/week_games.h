#pragma once
// A week's games as the team records and last.vpm take them: each game's
// teams (upcased, as the team records are named) and its result letter, and
// what that letter means for one of its teams.

#include <vector>

#include "week_files/result_sentences.h"
#include "week_files/results_file.h"
#include "week_files/teams_file.h"

namespace pool::week_files {

// One GameResult a game of teams: the result letter results holds for it
// ("" past its end), or "0" in week zero, when no game has been played.
std::vector<GameResult> games_of_week(const TeamsOfWeek& teams, const WeekResults& results,
                                      bool week_zero);

enum class TeamOutcome { none, win, loss, tie };

// What the game's result is for its visitor (visitor true) or its home team.
TeamOutcome team_outcome(const GameResult& game, bool visitor);

}  // namespace pool::week_files
