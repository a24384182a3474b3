#pragma once
// The caller's name as the door keeps it: the characters it is, never colour
// codes or macros that would be expanded wherever the name is shown (on the
// caller's own screen, and in every listing and bulletin other callers see).

#include <string>
#include <string_view>

namespace pool::session {

// The board's name with every "@X" code (the two characters after it too),
// every "$WORD$" and "@WORD@" macro (WORD: letters, digits, "_") taken out,
// again and again until none is left (removing one can join the text around
// it into another), and a half macro or code at the end ("@X1", "@TIMELEFT",
// "$RED") taken off too, so that the text shown after the name cannot
// complete it. Blanks at both ends go.
std::string plain_player_name(std::string_view board_name);

// false for a name that cannot be a player's: empty, or "*" (the mark of a
// free record in pool.vpm, which a player of that name would take over and
// lose again).
bool usable_player_name(std::string_view name);

}  // namespace pool::session
