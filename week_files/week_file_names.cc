#include "week_files/week_file_names.h"

namespace pool::week_files {

std::string week_file_name(int week) { return "WEEK" + std::to_string(week); }

std::string week_file_name(std::string_view week_text) { return "WEEK" + std::string(week_text); }

NextWeek next_week_file_name(const session::Configuration& config) {
  NextWeek next;
  // Week numbers are 16-bit throughout the door; the sum wraps like one.
  next.number = static_cast<std::int16_t>(static_cast<std::uint16_t>(config.current_week) + 1u);
  next.file_name = week_file_name(next.number);
  return next;
}

}  // namespace pool::week_files
