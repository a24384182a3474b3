#include "picking/sheet_layout.h"

#include "services/number_text.h"
#include "week_files/week_file_store.h"

namespace pool::picking {

namespace {

constexpr std::size_t kNameChars = 13;
constexpr std::size_t kRecordChars = 9;

// Code page 437 box characters.
const std::string kBar = "\xB3";
const std::string kLine = "\xC4";

std::string repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// "@X0E" and a border row: left corner, 55 lines, tee, 4 lines, tee, 16
// lines, right corner.
std::string border(const char* left, const char* tee, const char* right) {
  return std::string("@X0E") + left + repeat(kLine, 55) + tee + repeat(kLine, 4) + tee +
         repeat(kLine, 16) + right;
}

// What the Your Picks column shows from column 65 when the sheet is drawn.
std::string pick_text(const SheetGame& game, const std::string& pick) {
  if (pick == "T") return "$WHITE$Tie Game     ";
  if (pick == "V") return "$GREEN$" + game.visitor;
  if (pick == "H") return "$BLUE$" + game.home;
  return "";
}

// "$" and the wager ending in column 61 of the Bets column.
std::string bet_text(std::int32_t wager) {
  const std::string pad = wager <= 9 ? "  " : wager <= 99 ? " " : "";
  return "$WHITE$" + pad + "$" + services::long_text(wager);
}

}  // namespace

std::vector<SheetGame> read_sheet_games(services::DoorServices& door) {
  week_files::TeamsOfWeek teams = week_files::read_teams_of_week(door.files());
  // Game A is drawn even from an empty file.
  if (teams.empty()) teams.emplace_back();
  if (teams.size() > static_cast<std::size_t>(players::kGames)) teams.resize(players::kGames);
  std::vector<SheetGame> games;
  for (std::size_t at = 0; at < teams.size(); ++at) {
    SheetGame game;
    game.letter = std::string(1, static_cast<char>('A' + at));
    game.visitor = teams[at].visitor.substr(0, kNameChars);
    game.visitor_record = teams[at].visitor_record.substr(0, kRecordChars);
    game.home = teams[at].home.substr(0, kNameChars);
    game.home_record = teams[at].home_record.substr(0, kRecordChars);
    games.push_back(std::move(game));
  }
  return games;
}

std::string sheet_title(const session::Configuration& config) {
  if (config.games_this_week == 1) return "Championship Playoff Game";
  return config.pool_type + " Games Week " + services::int_text(config.current_week);
}

void draw_sheet_heading(services::DoorServices& door, const session::Configuration& config) {
  door.newline();
  door.display_line(border("\xDA", "\xC2", "\xBF"));
  door.display("@X0E" + kBar + "@X0C          " + sheet_title(config));
  door.cursor_to(57, 3);
  door.display_line("@X0E" + kBar + "@X0FBets@X0E" + kBar + " @X0A  Your Picks  @X0E " + kBar);
  door.display_line("@X0E" + kBar + std::string(55, ' ') + kBar + std::string(4, ' ') + kBar +
                    std::string(16, ' ') + kBar);
  door.display_line("@X0E" + kBar + std::string(21, ' ') + "@X0FW-L-T" + std::string(21, ' ') +
                    "W-L-T   @X0E" + kBar + "    " + kBar + std::string(16, ' ') + kBar);
}

void draw_game_line(services::DoorServices& door, const SheetGame& game, int position,
                    const players::PlayerRecord& record, bool championship) {
  const int row = SheetRows::game_row(position);
  const std::size_t at = static_cast<std::size_t>(position - 1);
  struct Piece {
    int column;
    std::string text;
  };
  const Piece pieces[] = {
      {1, "@X0E" + kBar + "  @X0D " + game.letter + "  @X0A" + game.visitor},
      {21, "$RED$ " + game.visitor_record},
      {30, (championship ? "$YELLOW$ Vs $BLUE$" : "$YELLOW$ at $BLUE$") + game.home},
      {47, "$RED$ " + game.home_record},
      {57, "@X0E" + kBar + bet_text(record.wagers[at])},
      {62, "@X0E" + kBar + "  " + pick_text(game, record.picks[at])},
  };
  for (const Piece& piece : pieces) {
    door.cursor_to(piece.column, row);
    door.display(piece.text);
  }
  door.cursor_to(79, row);
  door.display_line("@X0E" + kBar);
}

void draw_sheet_foot(services::DoorServices& door) {
  door.display_line("@X0E" + kBar +
                    "   @X0DT  @X0BTie Breaker Points for the last game listed. @X0E    " + kBar +
                    "    " + kBar + "  @X0BLast Game Pts @X0E" + kBar);
  door.display_line("@X0E" + kBar + "   @X0DW  @X0FWager with the Bookie." + std::string(22, ' ') +
                    "@X0E     " + kBar + "    " + kBar + "  @X0BHome Team Pts @X0E" + kBar);
  door.display_line(border("\xC0", "\xC1", "\xD9"));
}

void draw_tie_breaker(services::DoorServices& door, int row, std::int16_t value) {
  door.cursor_to(value >= 10 ? 60 : 61, row);
  door.display("$GREEN$" + services::int_text(value));
}

void redraw_pick_cell(services::DoorServices& door, int row, const SheetGame& game,
                      std::string_view pick) {
  door.cursor_to(65, row);
  door.display(std::string(14, ' '));
  door.cursor_to(65, row);
  door.display("@X09" + (pick == "H" ? game.home : std::string()) + "@X0A" +
               (pick == "V" ? game.visitor : std::string()) +
               (pick == "T" ? "@X0FTie Game      " : ""));
}

std::string read_top_command(services::DoorServices& door) {
  door.cursor_to(64, 1);
  // No longer than the blanks below clear: a longer answer stayed on the
  // row, and one past the last column ran onto the sheet's border.
  std::string line = door.input_line(kTopAnswerChars);
  door.newline();
  door.cursor_to(64, 1);
  door.display(std::string(kTopAnswerChars, ' '));
  return line;
}

}  // namespace pool::picking
