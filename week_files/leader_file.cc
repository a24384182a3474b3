#include "week_files/leader_file.h"

#include "files/text_reader.h"

namespace pool::week_files {

std::string format_leader_file(std::string_view name, std::int32_t value) {
  std::string out;
  files::append_line(out, name);
  files::append_line(out, std::to_string(value));
  return out;
}

LeaderEntry parse_leader_file(std::string_view bytes) {
  files::TextReader reader(bytes);
  LeaderEntry leader;
  leader.name = reader.read_line(25);
  leader.value = reader.read_line();
  return leader;
}

std::optional<std::int32_t> leader_number(const LeaderEntry& leader) {
  files::TextReader reader(leader.value);
  return reader.read_number();
}

}  // namespace pool::week_files
