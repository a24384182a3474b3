#pragma once
// The scores bulletin and the cash bulletin (paths in configuration lines 7
// and 8) in the raw form the processing run writes: five "1 " lines, then a
// display line and a key line for every roster player, in roster order. The
// ranking turns the raw form into the sorted table. Also the empty forms the
// season reset writes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/status.h"

namespace pool::week_files {

// The values of one player that the bulletins show.
struct StandingsPlayer {
  std::string name;
  std::int16_t games_played = 0;
  std::int16_t season_points = 0;
  std::int16_t week_points = 0;
  std::int32_t week_won = 0;
  std::int32_t week_lost = 0;
  std::int32_t cash = 0;
  // The winning percentage's figures: the season's games picked and the
  // correct picks among them (the exact-total bonus is no pick), over the
  // weeks the season's ledger holds.
  std::int32_t picks_made = 0;
  std::int32_t picks_correct = 0;
};

// correct / picked x 100 as a fixed-point text with two decimals, rounded to
// the nearest hundredth ("66.67"), when picked is above 0 and at least
// min_games (configuration line 16); otherwise "0.00". Never above 100.00:
// a count of correct picks above the games picked (a damaged figure) counts
// as all of them right.
std::string winning_percentage(std::int32_t correct, std::int32_t picked, std::int16_t min_games);

// Lines 1 to 5 of both raw forms: "1 " five times, each with CR LF.
std::string format_raw_standings_header();

// The name's column in both display lines: a longer name is cut to it.
inline constexpr std::size_t kStandingsNameChars = 19;

// The display lines, without CR LF. Every field is right-aligned; a name is
// cut to its 19 characters, so every line keeps its columns and the ranked
// form (72 characters of it) keeps every figure. A longer figure is written
// whole.
// Scores: "@X0A " name(19) " @X0B " games(7) "@X0F" percentage(12) "% "
// "  " "@X0A" week_points(5) "  @X0C " (73 characters with a 19-character name).
std::string format_scores_display_line(const StandingsPlayer& player, std::int16_t min_games);
// Cash: "@X0A " name(19) " @X0B " games(5) "@X0F" percentage(10) "% " "@X0A "
// week_won(6) "@X0C" week_lost(6) (72 characters with a 19-character name).
std::string format_cash_display_line(const StandingsPlayer& player, std::int16_t min_games);

// A player's two lines with CR LF: the display line, then the key line
// (season_points for the scores bulletin, cash for the cash bulletin).
std::string format_scores_entry(const StandingsPlayer& player, std::int16_t min_games);
std::string format_cash_entry(const StandingsPlayer& player, std::int16_t min_games);

// The whole raw bulletins: the header, then every player's entry in order.
std::string format_raw_scores_bulletin(const std::vector<StandingsPlayer>& players,
                                       std::int16_t min_games);
std::string format_raw_cash_bulletin(const std::vector<StandingsPlayer>& players,
                                     std::int16_t min_games);

// The "no scores yet" forms of the season reset, five lines each.
std::string format_empty_scores_bulletin();
std::string format_empty_cash_bulletin();

// One player of a raw form as the ranking reads it.
inline constexpr std::size_t kStandingsTextChars = 72;
struct RawStandingsEntry {
  std::int32_t key = 0;
  std::string text;  // first 72 characters of the display line

  bool operator==(const RawStandingsEntry&) const = default;
};

// Pure: skips the five header lines, then reads a display line and a key
// line until the end of the text; at least one entry is read (an empty
// body gives one entry "" with key 0). An error naming the line when a key
// line is not a decimal number that fits 32 bits.
files::Status parse_raw_standings(std::string_view bytes, std::vector<RawStandingsEntry>* entries);

// The same entries, each text a view of bytes (valid while they are): a
// large board's bulletin is ranked without a copy of every line.
struct RawStandingsView {
  std::int32_t key = 0;
  std::string_view text;
};
files::Status parse_raw_standings(std::string_view bytes, std::vector<RawStandingsView>* entries);
// The same read, each entry handed to each in order instead of kept.
files::Status parse_raw_standings(std::string_view bytes,
                                  const std::function<void(const RawStandingsView&)>& each);

}  // namespace pool::week_files
