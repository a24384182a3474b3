#include "week_files/winners_line.h"

#include "files/text_reader.h"

namespace pool::week_files {

std::string format_winners_file(std::string_view name, std::int16_t week_points,
                                std::int16_t season_points) {
  std::string out;
  files::append_line(out, files::right_aligned(name, 24) +
                              files::right_aligned(std::to_string(week_points), 5) +
                              files::right_aligned(std::to_string(season_points), 5));
  return out;
}

}  // namespace pool::week_files
