#include "picking/wager_dialogue.h"

#include <string>

#include "services/number_text.h"

namespace pool::picking {

namespace {

// The money figure under "Money Available:" (from column 49 of home_row).
void show_money(services::DoorServices& door, const SheetRows& rows, std::int32_t amount) {
  door.cursor_to(49, rows.home_row());
  door.display(std::string(8, ' '));
  door.cursor_to(49, rows.home_row());
  door.display("@X0F" + services::long_text(amount));
}

// The game position (1..14) of a letter the caller may bet on, or 0.
int wager_position(char letter, std::int16_t games_this_week) {
  if (letter < 'A' || letter > 'N') return 0;
  const int position = letter - 'A' + 1;
  return position == 1 || position <= games_this_week ? position : 0;
}

// The amount's field on row 1, from column 64.
constexpr std::size_t kAmountChars = 3;

// Column of an accepted amount, so that it ends in column 61.
int amount_column(std::int16_t value) { return value < 10 ? 60 : value <= 99 ? 59 : 58; }

// The "?" in the game's wager cell, the money left and the question on row
// 1 with the amount Enter takes; the three-column field as typed (from
// what followed the letter).
std::string ask_wager_amount(services::DoorServices& door, const SheetRows& rows, int row,
                             std::int32_t available, const std::string& wager_default,
                             std::string typed_ahead) {
  door.cursor_to(58, row);
  door.display("@X8C   ?@X0C");
  show_money(door, rows, available);
  door.cursor_to(1, 1);
  door.local_clear_eol();
  door.show_time_status();
  door.display(" @X0C$500 Limit.  @X0BAmount to wager?  @X0DEnter=@X0C" + wager_default +
               std::string(8, ' '));
  door.cursor_to(63, 1);
  door.display("@X0E>@X7E   @X0E    ");
  door.cursor_to(64, 1);
  // The field shows what it starts with, as if just typed: hidden, Enter
  // bet an amount the field did not show, and erasing it wiped the ">".
  // Three characters cannot hold a colour code or macro.
  if (typed_ahead.size() > kAmountChars) typed_ahead.resize(kAmountChars);
  door.display(typed_ahead);
  return door.edit_field(kAmountChars, true, false, std::move(typed_ahead));
}

// Below the smallest bet: the notice, until the caller presses Enter.
void refuse_small_bet(services::DoorServices& door) {
  door.cursor_to(1, 1);
  door.display("@X0CThis is not horse racing, bet some real money! @X0D (Press Enter)       ");
  // The answer starts in column 69; the field's erasing blanks end at 71.
  door.input_line(3);
}

// The wager cell shows $0 again.
void show_no_wager(services::DoorServices& door, int row) {
  door.cursor_to(58, row);
  door.display("@X0F  $0");
}

void refuse_over_house_limit(services::DoorServices& door, int row) {
  show_no_wager(door, row);
  door.cursor_to(1, 1);
  door.show_time_status();
  static_assert(kHouseLimit == 500, "the screens say $500");
  door.display("@X0C Sorry,  The House limit is $500 per Game!");
  door.delay_ms(kHouseLimitPauseMs);
}

void refuse_insufficient_funds(services::DoorServices& door, int row, std::int32_t available) {
  show_no_wager(door, row);
  door.cursor_to(1, 1);
  door.local_clear_eol();
  door.show_time_status();
  door.display(" @X8CINSUFFICIENT FUNDS!   @X0EYou have @X0A$" + services::long_text(available) +
               "@X0E left!!!");
  door.delay_ms(kNoFundsPauseMs);
}

}  // namespace

WagerAmount enter_wager_amount(visit_state::Visit& visit, const SheetRows& rows, int row,
                               std::int32_t available, std::int32_t placed,
                               std::string typed_ahead) {
  services::DoorServices& door = visit.door;
  // Enter keeps the bet the game has; a game without one offers nothing (a
  // default from what was typed for another game, or text refused a moment
  // ago, would bet an amount the caller never chose for this game).
  const std::string wager_default = placed > 0 ? services::long_text(placed) : std::string();
  const std::string typed =
      ask_wager_amount(door, rows, row, available, wager_default, std::move(typed_ahead));
  // A caller who is gone gave no amount: nothing is refused, shown or paused.
  if (door.session_over()) return WagerAmount{};

  std::string answer = typed;
  if (answer.empty()) answer = wager_default;
  if (services::digits_value16(answer) < kSmallestBet) {
    refuse_small_bet(door);
    answer = "0";
  }

  const std::int16_t value = services::digits_value16(answer);
  WagerAmount accepted{services::digits_value(answer), amount_column(value)};
  if (value > kHouseLimit) {
    refuse_over_house_limit(door, row);
    accepted = WagerAmount{};
  } else if (value > available) {
    refuse_insufficient_funds(door, row, available);
    accepted = WagerAmount{};
  }
  door.cursor_to(63, 1);
  door.display(std::string(9, ' '));
  return accepted;
}

void run_wager_dialogue(visit_state::Visit& visit, const SheetRows& rows, KeptPicks* kept) {
  services::DoorServices& door = visit.door;
  players::PlayerRecord& record = visit.caller.record;
  std::string command_word;
  do {
    door.cursor_to(31, rows.home_row());
    door.display("@X0CMoney Available: @X0F$" + services::long_text(record.cash));
    door.cursor_to(1, 1);
    door.local_clear_eol();
    door.display(
        "@X8CWAGERING Enabled...  @X0DLetter @X0Eof @X0AGame @X0Eto bet on?  @X0D(Enter=Quit)@X0E  "
        ">@X7E @X0E   ");
    std::string line = read_top_command(door);
    command_word = services::next_word(line).command_word;

    const char letter = command_word.empty() ? '\0' : command_word[0];
    if (const int position = wager_position(letter, visit.session.config.games_this_week)) {
      const std::size_t at = static_cast<std::size_t>(position - 1);
      const int row = SheetRows::game_row(position);
      const std::int32_t old_wager = record.wagers[at];
      record.cash += old_wager;
      record.wagers[at] = 0;
      door.cursor_to(49, rows.home_row());
      door.display("@X0F" + services::long_text(record.cash));
      const WagerAmount amount = enter_wager_amount(visit, rows, row, record.cash, old_wager, line);
      if (door.session_over()) {
        // Gone without an amount (Enter would have meant the default): the
        // old wager stands.
        record.cash -= old_wager;
        record.wagers[at] = old_wager;
        return;
      }
      record.wagers[at] = amount.amount;
      record.cash -= record.wagers[at];
      if (kept) kept->keep();
      door.cursor_to(amount.column, row);
      door.display("@X0F$" + services::long_text(record.wagers[at]));
    }
    show_money(door, rows, record.cash);
  } while (!command_word.empty());
}

}  // namespace pool::picking
