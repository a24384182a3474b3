#include "week_files/results_file.h"

#include "files/text_reader.h"

namespace pool::week_files {

WeekResults parse_results(std::string_view bytes, int games) {
  WeekResults week;
  files::TextReader lines(bytes);
  for (int game = 0; game < games; ++game) week.results.push_back(lines.read_line(1));
  week.total_text = lines.read_line();

  // The same total line read as a number line, by a second reader placed
  // at the total line.
  files::TextReader numbers(bytes);
  for (int game = 0; game < games; ++game) numbers.read_line(1);
  week.total = numbers.read_number();
  return week;
}

std::string format_results(const std::vector<std::string>& results, std::int16_t total) {
  std::string out;
  for (const std::string& result : results) files::append_line(out, result);
  files::append_line(out, std::to_string(total));
  return out;
}

ResultSlots parse_result_slots(std::string_view bytes) {
  ResultSlots slots;
  for (std::string& slot : slots.games) slot = ".";
  slots.total = ".";

  files::TextReader reader(bytes);
  slots.games[0] = reader.read_line(3);
  std::size_t next = 1;
  while (!reader.at_end()) {
    std::string line = reader.read_line(3);
    if (reader.at_end()) {
      slots.total = std::move(line);
    } else if (next < slots.games.size()) {
      slots.games[next++] = std::move(line);
    }
  }
  return slots;
}

bool ends_result_lines(std::string_view result) {
  return result.empty() || (result[0] >= '0' && result[0] <= '9');
}

}  // namespace pool::week_files
