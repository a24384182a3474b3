#pragma once
// Figures of a player's record that the door never writes, though the
// record is otherwise sound: money below 0 (cash, a wager, the week's money
// won or lost), points and counts below 0, a tie-breaker guess outside the
// two digits its entry takes, a pick that is not "H", "V", "T" or blank, a
// played mark that is not "Y" or "N". Such a record is kept and scored as
// it stands (an installation may hold one the door's sysop has edited by
// hand); the weekly run names it so that the sysop can look.

#include <optional>
#include <string>
#include <string_view>

namespace pool::players {

// The first figure of a 308-byte player record that the door never writes,
// as a few words ("cash -50", "pick X on game B"), or nothing. Team records
// ("A" in picks position 1) and free records ("*") have none.
std::optional<std::string> unwritten_figure(std::string_view record);

}  // namespace pool::players
