#pragma once
// The pick sheet's box: where each game, record, wager, pick and tie-breaker
// stands, and how each part is drawn. The box is 79 columns wide with bars
// in columns 1, 57, 62 and 79: the Bets column is 58-61, the Your Picks
// column 63-78. Game k (A = 1 .. N = 14) is on row 5 + k; with G games drawn
// the two tie-breaker rows are 6 + G and 7 + G and the bottom border 8 + G.
// Box characters are code page 437.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "players/player_record.h"
#include "services/door_services.h"
#include "session/configuration.h"

namespace pool::picking {

struct SheetGame {
  std::string letter;          // "A".."N", by position
  std::string visitor;         // first 13 characters of its line
  std::string visitor_record;  // first 9 characters
  std::string home;
  std::string home_record;
};

// The rows of a sheet on which games games were drawn.
struct SheetRows {
  int games = 0;
  static int game_row(int position) { return 5 + position; }  // position 1..14
  int total_row() const { return 6 + games; }
  int home_row() const { return 7 + games; }
  int bottom_row() const { return 8 + games; }
};

// teams.vpm: game A, then B to N while the file goes on (at most 14).
// Missing or unreadable: fatal.
std::vector<SheetGame> read_sheet_games(services::DoorServices& door);

// "Championship Playoff Game" when line 18 is 1; else line 21, " Games Week "
// and line 17.
std::string sheet_title(const session::Configuration& config);

// From the cursor at the top left: a newline, then rows 2 to 5.
void draw_sheet_heading(services::DoorServices& door, const session::Configuration& config);
// Game line of position (1..14); the cursor ends at the start of the next row.
void draw_game_line(services::DoorServices& door, const SheetGame& game, int position,
                    const players::PlayerRecord& record, bool championship);
// From the cursor at the start of total_row: the two tie-breaker rows and
// the bottom border.
void draw_sheet_foot(services::DoorServices& door);
// "$GREEN$" and value at column 60 (10 or more) or 61 (below 10) of row.
void draw_tie_breaker(services::DoorServices& door, int row, std::int16_t value);
// The pick cell as the sheet redraws it after a letter: 14 blanks from
// column 65, then the chosen team's name or "Tie Game".
void redraw_pick_cell(services::DoorServices& door, int row, const SheetGame& game,
                      std::string_view pick);
// The answer to a prompt on row 1: the line typed at column 64, at most 12
// characters, those 12 columns blanked again.
inline constexpr std::size_t kTopAnswerChars = 12;
std::string read_top_command(services::DoorServices& door);

}  // namespace pool::picking
