#include "picking/cycle_pick.h"

namespace pool::picking {

std::string cycle_pick(std::string_view pick) {
  if (pick == " ") return "H";
  if (pick == "H") return "V";
  if (pick == "V") return "T";
  if (pick == "T") return "H";
  return std::string(pick);
}

}  // namespace pool::picking
