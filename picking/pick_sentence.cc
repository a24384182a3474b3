#include "picking/pick_sentence.h"

namespace pool::picking {

std::optional<std::string> pick_sentence(std::string_view pick, std::string_view visitor,
                                         std::string_view home) {
  const std::string v(visitor);
  const std::string h(home);
  if (pick == "V") return "$GREEN$" + v + "$YELLOW$ will defeat $RED$" + h;
  if (pick == "H") return "$GREEN$" + h + "$YELLOW$ will defeat $RED$" + v;
  if (pick == "T") return "$WHITE$" + v + " and " + h + " will tie";
  return std::nullopt;
}

}  // namespace pool::picking
