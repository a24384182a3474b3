#include "players/roster.h"

#include "door/services/text_file.h"
#include "door/services/text_reader.h"
#include "players/player_file.h"
#include "players/player_record.h"

namespace pool::players {

std::vector<std::string> parse_roster(std::string_view bytes) {
  std::vector<std::string> names;
  door::TextReader reader(bytes);
  while (!reader.at_end()) names.push_back(reader.read_line(kNameLength));
  return names;
}

std::vector<std::string> read_roster(door::DoorServices& door) {
  return parse_roster(door::read_whole_file(door, kRosterFile));
}

}  // namespace pool::players
