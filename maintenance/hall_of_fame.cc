#include "maintenance/hall_of_fame.h"

#include <algorithm>
#include <optional>

#include "files/text_file.h"
#include "files/text_reader.h"
#include "services/number_text.h"
#include "week_files/leader_file.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"

namespace pool::maintenance {
namespace {

using files::append_line;
using files::right_aligned;
using services::long_text;

// A list file read whole, or a new list when it does not exist or holds no
// entry (an empty list has no entry a leader could go in front of, so no
// champion would ever enter it).
HallOfFameList read_list(files::DoorFiles& files, std::string_view name, bool points) {
  if (!files.exists(name)) return new_hall_of_fame_list();
  HallOfFameList list;
  std::string error;
  if (!parse_hall_of_fame_list(files::read_whole_file(files, name), points, &list, &error)) {
    files.fatal("Invalid number in " + error + " of file " + std::string(name));
  }
  return list.empty() ? new_hall_of_fame_list() : list;
}

// A leader file's name and number; an empty file gives "" and 0.
HallOfFameEntry read_season_leader(files::DoorFiles& files, std::string_view name) {
  const week_files::LeaderEntry leader = week_files::read_leader(files, name);
  const std::optional<std::int32_t> value = week_files::leader_number(leader);
  if (!value) files.fatal("Invalid number in line 2 of file " + std::string(name));
  return {leader.name, *value};
}

}  // namespace

HallOfFameList new_hall_of_fame_list() {
  return HallOfFameList(kHallOfFamePlaces, HallOfFameEntry{"NO ONE", 0});
}

bool parse_hall_of_fame_list(std::string_view bytes, bool points, HallOfFameList* list,
                             std::string* error) {
  files::TextReader reader(bytes);
  list->clear();
  while (!reader.at_end()) {
    HallOfFameEntry entry;
    entry.name = reader.read_line(players::kNameLength);
    const std::optional<std::int32_t> value = reader.read_number();
    if (!value) {
      // The reader stays at the word: its line, past any empty ones.
      *error = "line " + std::to_string(reader.line_number());
      return false;
    }
    entry.value = points ? static_cast<std::int16_t>(*value) : *value;
    list->push_back(std::move(entry));
  }
  return true;
}

std::string format_hall_of_fame_list(const HallOfFameList& list) {
  std::string out;
  for (const HallOfFameEntry& entry : list) {
    append_line(out, entry.name);
    append_line(out, std::to_string(entry.value));
  }
  return out;
}

HallOfFameList merge_into_hall_of_fame(const HallOfFameList& list, const HallOfFameEntry& leader) {
  HallOfFameList merged = list;
  // Relies on the list being ordered best first, since the search stops at the first smaller
  // value. For 60, 50, 40 and a leader with 50 it stops at 40, so the leader lands behind the
  // older 50.
  const auto smaller = std::find_if(merged.begin(), merged.end(), [&](const HallOfFameEntry& e) {
    return e.value < leader.value;
  });
  // Finding no smaller entry means no insertion, even when the list has fewer than ten entries: 1
  // is not added to 5, 3.
  if (smaller != merged.end()) merged.insert(smaller, leader);
  // The size test keeps resize from padding a short list with nameless entries. A file with more
  // than ten entries is cut here even when the leader was not added.
  if (merged.size() > kHallOfFamePlaces) merged.resize(kHallOfFamePlaces);
  return merged;
}

std::string format_hall_of_fame_screen(const HallOfFameEntry& champion,
                                       const HallOfFameEntry& money_leader,
                                       const HallOfFameList& points, const HallOfFameList& cash) {
  std::string out;
  append_line(out, "");
  append_line(out, "@X0A                            Last Season's Results");
  append_line(out, "");
  append_line(out, "@X0C     " + champion.name + "@X0E finished as Champion winning@X0C " +
                       long_text(champion.value) + "@X0E games.");
  append_line(out, "");
  append_line(out, "     @X0EThe high money winner was@X0D " + money_leader.name +
                       "@X0E with a total of@X0D $" + long_text(money_leader.value) + ".");
  append_line(out, "@X0C                         Top 10 all time Hall of Fame");
  append_line(out, "");
  append_line(out, "@X0B            High Season Game Winners           High Cash Money Winners");
  append_line(out, "");
  // The points list sets the number of place lines, so cash entries beyond its length are not
  // shown.
  for (std::size_t k = 0; k < points.size(); ++k) {
    // The cash list read side by side: past its end, an empty name and 0.
    const HallOfFameEntry money = k < cash.size() ? cash[k] : HallOfFameEntry{};
    // Each field is padded before the color codes are joined to it, so the codes do not count
    // toward the column widths of 3, 26, 5, 26 and 5.
    append_line(out, "@X0E" + right_aligned(std::to_string(k + 1), 3) + "@X0A" +
                         right_aligned(points[k].name, 26) + "@X0C" +
                         right_aligned(long_text(points[k].value), 5) + "@X0A" +
                         right_aligned(money.name, 26) + " @X0D $" +
                         right_aligned(long_text(money.value), 5));
  }
  return out;
}

void update_hall_of_fame(visit_state::PoolState& state) {
  files::DoorFiles& files = state.files;
  const HallOfFameEntry champion = read_season_leader(files, week_files::kSeasonLeaderFile);
  const HallOfFameEntry money_leader = read_season_leader(files, week_files::kCashLeaderFile);
  // Each list is merged in memory and rewritten whole (a temporary file
  // renamed over it), so a failure never leaves half a list.
  const HallOfFameList points =
      merge_into_hall_of_fame(read_list(files, kHallOfFamePoints, true), champion);
  const HallOfFameList cash =
      merge_into_hall_of_fame(read_list(files, kHallOfFameCash, false), money_leader);
  week_files::write_whole_file(files, kHallOfFamePoints, format_hall_of_fame_list(points));
  week_files::write_whole_file(files, kHallOfFameCash, format_hall_of_fame_list(cash));
  week_files::write_whole_file(files, kHallOfFame,
                               format_hall_of_fame_screen(champion, money_leader, points, cash));
}

}  // namespace pool::maintenance
