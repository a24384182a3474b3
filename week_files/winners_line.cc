#include "week_files/winners_line.h"

#include "files/text_reader.h"

namespace pool::week_files {

std::string format_winners_file(std::string_view name, std::int16_t week_points,
                                std::int16_t season_points) {
  std::string out;
  door::files::append_line(out, door::files::right_aligned(name, 24) +
                                    door::files::right_aligned(std::to_string(week_points), 5) +
                                    door::files::right_aligned(std::to_string(season_points), 5));
  return out;
}

}  // namespace pool::week_files
