#include "week_files/last_game_points.h"

#include "files/text_reader.h"

namespace pool::week_files {

std::string format_last_game_points(std::int16_t current_week, std::string_view total_line) {
  if (current_week == 0) return kNoGamesScheduled;
  return "@X0ETotal score in the last game was @X0C" + std::string(total_line.substr(0, 3)) +
         " @X0EPoints.";
}

std::string format_last_game_points_file(std::int16_t current_week, std::string_view total_line) {
  std::string out;
  files::append_line(out, format_last_game_points(current_week, total_line));
  return out;
}

std::string parse_last_game_points(std::string_view bytes) {
  files::TextReader reader(bytes);
  return reader.read_line();
}

}  // namespace pool::week_files
