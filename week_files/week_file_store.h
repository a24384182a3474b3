#pragma once
// Reading and writing the week data files through the door's files. Each
// function handles one file whole: reads it with read_whole_file and parses
// it, or formats it and writes it with a TextFile (a temporary file renamed
// over the old one). Names are found in any letter case; a file the door
// creates gets the lower-case name of week_file_names.h.
//
// Failures end the program through the fatal error path (DoorFiles::
// fatal): a missing file opened for reading, a write that fails, a
// number line that is not a number (the report names the file and line).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/door_files.h"
#include "week_files/leader_file.h"
#include "week_files/odds_file.h"
#include "week_files/raw_standings.h"
#include "week_files/result_sentences.h"
#include "week_files/results_file.h"
#include "week_files/teams_file.h"
#include "week_files/week_file.h"
#include "week_files/winner_candidates.h"

namespace pool::week_files {

// Replaces the file with exactly these bytes.
void write_whole_file(files::DoorFiles& files, std::string_view name, std::string_view bytes);
// The same with bytes the caller gives up: during a run's staged changes
// they become the file's content without a copy.
void write_whole_file_moved(files::DoorFiles& files, std::string_view name, std::string&& bytes);

// A week file ("WEEK" + number), read the way reading says.
WeekFile read_week_file(files::DoorFiles& files, std::string_view name,
                        const WeekFileReading& reading);

// teams.vpm: every game up to the end of the file, or exactly games games.
TeamsOfWeek read_teams_of_week(files::DoorFiles& files);
TeamsOfWeek read_teams_of_week(files::DoorFiles& files, int games);
void write_teams_of_week(files::DoorFiles& files, const TeamsOfWeek& teams);

// teams.all.
std::vector<std::string> read_league_teams(files::DoorFiles& files);

// results.vpm (or results.tmp by name): games result lines, then the total.
WeekResults read_results(files::DoorFiles& files, std::string_view name, int games);
// The run's step from entry to scoring: an old results.vpm is deleted and
// results.tmp is renamed to results.vpm (fatal when results.tmp is missing).
void promote_results_entry(files::DoorFiles& files);
// results.tmp: the answers, then the total.
void write_results_entry(files::DoorFiles& files, const std::vector<std::string>& results,
                         std::int16_t total);

// last.vpm and points.vpm.
void write_result_sentences(files::DoorFiles& files, const std::vector<GameResult>& games);
std::vector<std::string> read_result_sentences(files::DoorFiles& files, int count);
void write_last_game_points(files::DoorFiles& files, std::int16_t current_week,
                            std::string_view total_line);
std::string read_last_game_points(files::DoorFiles& files);

// odds.vpm.
void write_odds(files::DoorFiles& files, const std::vector<std::int16_t>& team_wins);
std::vector<GameOdds> read_odds(files::DoorFiles& files);

// weekly.vpm: the season reset's header.
void write_weekly_header(files::DoorFiles& files);
// The run's winners-by-week step: weekly.new gets every line of weekly.vpm
// (100 characters each) and winner_line; weekly.vpm is deleted; the weekly
// winners bulletin at bulletin_path gets a copy of weekly.new; weekly.new
// becomes weekly.vpm. A missing weekly.vpm is fatal.
void add_weekly_winner(files::DoorFiles& files, std::string_view winner_line,
                       std::string_view bulletin_path);

// winners.vpm.
void write_winners_line(files::DoorFiles& files, std::string_view name, std::int16_t week_points,
                        std::int16_t season_points);

// winsort.vp1 / winsort.vp2 by name.
void write_winner_candidates(files::DoorFiles& files, std::string_view name,
                             const std::vector<WinnerCandidate>& candidates);
std::vector<WinnerCandidate> read_winner_candidates(files::DoorFiles& files, std::string_view name);

// lastweek.vpm, high.vpm, cash.vpm by name. An empty file reads as an empty
// name and value.
LeaderEntry read_leader(files::DoorFiles& files, std::string_view name);
void write_leader(files::DoorFiles& files, std::string_view name, std::string_view leader_name,
                  std::int32_t value);

// The scores and cash bulletins in raw form, players in roster order;
// min_games is configuration line 16.
void write_raw_scores_bulletin(files::DoorFiles& files, std::string_view path,
                               const std::vector<StandingsPlayer>& players, std::int16_t min_games);
void write_raw_cash_bulletin(files::DoorFiles& files, std::string_view path,
                             const std::vector<StandingsPlayer>& players, std::int16_t min_games);
std::vector<RawStandingsEntry> read_raw_standings(files::DoorFiles& files, std::string_view path);
// The season reset's "no scores yet" forms of both bulletins.
void write_empty_bulletins(files::DoorFiles& files, std::string_view scores_path,
                           std::string_view cash_path);

}  // namespace pool::week_files
