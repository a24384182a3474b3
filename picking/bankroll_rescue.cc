#include "picking/bankroll_rescue.h"

#include "services/number_text.h"
#include "visit_state/visit.h"

namespace pool::picking {

std::int32_t money_controlled(const players::PlayerRecord& record) {
  std::uint32_t sum = static_cast<std::uint32_t>(record.cash);
  for (std::int32_t wager : record.wagers) sum += static_cast<std::uint32_t>(wager);
  for (std::int32_t wager : record.next_wagers) sum += static_cast<std::uint32_t>(wager);
  return static_cast<std::int32_t>(sum);
}

bool rescue_bankroll(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  players::PlayerRecord& record = visit.caller.record;
  if (money_controlled(record) >= kRescueBelow) return false;
  door.display_line("@X0EYour bankroll has dwindled to (@X0C$" + services::long_text(record.cash) +
                    "@X0E).");
  door.newline();
  door.display_line("@X0CIt appears you are losing all of your money!");
  door.newline();
  record.cash = kRescueCash;
  door.display_line("@X0FYou now have @X0C$" + services::long_text(record.cash) + ".");
  door.newline();
  door.display_line("@X0AGlad you are not betting my money.");
  door.newline();
  door.press_enter();
  visit_state::clear_if_ansi(door, visit.session);
  return true;
}

}  // namespace pool::picking
