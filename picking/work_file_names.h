#pragma once
// The work files of line-mode picking and of next week's picks. Each node of
// the board has its own, named with the node number (picks1.vpm on node 1),
// so two callers picking at the same moment never read each other's answers.

#include <string>

namespace pool::picking {

// "picks" + node + ".vpm": one pick letter a line, game by game.
std::string picks_work_file(int node);
// "select" + node + ".vpm": the sentences shown back to the caller.
std::string select_work_file(int node);
// "next" + node + ".vpm": next week's picks.
std::string next_work_file(int node);

}  // namespace pool::picking
