#include "maintenance/view_results.h"

#include "files/text_reader.h"

namespace pool::maintenance {

namespace {
constexpr std::size_t kViewLineChars = 100;
}

std::string format_actual_results_line(const week_files::ResultSlots& slots,
                                       std::int16_t home_score) {
  std::string line = files::right_aligned("@X0CACTUAL RESULTS@X0A", 33);
  line += files::right_aligned(slots.games[0], 14);
  for (std::size_t k = 1; k < slots.games.size(); ++k)
    line += files::right_aligned(slots.games[k], 2);
  line += files::right_aligned(slots.total, 4);
  line += "/" + files::right_aligned(std::to_string(home_score), 2) + "@X0C WINS";
  return line;
}

std::string format_view_results(std::string_view view, std::string_view results,
                                std::int16_t home_score,
                                const std::vector<std::int16_t>& week_points) {
  files::TextReader reader(view);
  std::string out;
  // Each line of the listing, its points (at most 14 bytes more) and CR LF.
  out.reserve(view.size() + 16 * week_points.size() + 256);
  for (int i = 0; i < 3; ++i) files::append_line(out, reader.read_line_view(kViewLineChars));
  files::append_line(
      out, format_actual_results_line(week_files::parse_result_slots(results), home_score));
  for (const std::int16_t points : week_points) {
    out += reader.read_line_view(kViewLineChars);
    out += "@X0C  ";
    out += std::to_string(points);
    out += "\r\n";
  }
  return out;
}

}  // namespace pool::maintenance
