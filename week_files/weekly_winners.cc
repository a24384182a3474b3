#include "week_files/weekly_winners.h"

#include "files/text_reader.h"

namespace pool::week_files {

std::string format_weekly_header() {
  std::string out;
  files::append_line(out, "");
  files::append_line(out, "  @X0E                           Winner's by the Week");
  files::append_line(out, "");
  files::append_line(out, "  @X09                        Name           Week      Wins");
  files::append_line(out, "@X0D                  -------------------------------------------");
  return out;
}

std::string format_weekly_winner_line(std::string_view name, std::int16_t week,
                                      std::int16_t score) {
  return "@X0A" + files::right_aligned(name, 34) + "@X0B" +
         files::right_aligned(std::to_string(week), 10) + "@X0C" +
         files::right_aligned(std::to_string(score), 10);
}

std::vector<std::string> parse_weekly_lines(std::string_view bytes) {
  files::TextReader reader(bytes);
  std::vector<std::string> lines;
  while (!reader.at_end()) lines.push_back(reader.read_line(kWeeklyLineChars));
  return lines;
}

std::string copy_weekly_lines(std::string_view list) {
  std::string out;
  for (const std::string& line : parse_weekly_lines(list)) files::append_line(out, line);
  return out;
}

std::string append_weekly_winner(std::string_view old_list, std::string_view line) {
  std::string out = copy_weekly_lines(old_list);
  files::append_line(out, line);
  return out;
}

}  // namespace pool::week_files
