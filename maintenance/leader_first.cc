#include "maintenance/leader_first.h"

#include <string_view>

#include "files/text_file.h"
#include "files/text_reader.h"

namespace pool::maintenance {
namespace {

constexpr std::size_t kLineChars = 85;
constexpr std::size_t kHeaderLines = 6;

// A list line as it is read: 4 characters, 20 for the name, up to 85 more
// (the line itself, cut to that length), and its name. Both are views of
// the ranked text.
struct ListLine {
  std::string_view text;
  std::string_view name;
};

ListLine read_list_line(files::TextReader& reader) {
  ListLine line;
  line.text = reader.read_line_view(4 + 20 + kLineChars);
  std::string_view name = line.text.size() > 4 ? line.text.substr(4, 20) : std::string_view();
  while (!name.empty() && static_cast<unsigned char>(name.front()) <= ' ') name.remove_prefix(1);
  line.name = name;
  return line;
}

}  // namespace

void strip_leading(std::string& text) {
  std::size_t keep_from = 0;
  while (keep_from < text.size() && static_cast<unsigned char>(text[keep_from]) <= ' ') {
    ++keep_from;
  }
  text.erase(0, keep_from);
}

std::string move_leader_first(std::string_view ranked, std::string_view leader_name) {
  files::TextReader reader(ranked);
  std::string out;
  // Room for the ranked text once: lines are only ever cut, and the
  // bulletin's lines end in CR LF already.
  out.reserve(ranked.size() + 2 * kHeaderLines);
  for (std::size_t i = 1; i <= kHeaderLines; ++i) {
    const std::string_view line = reader.read_line_view(kLineChars);
    files::append_line(out, (i == 1 || i == 3) ? std::string_view() : line);
  }
  // Two walks over the list: the leader's lines, then the others.
  for (const bool leader : {true, false}) {
    files::TextReader list = reader;
    while (!list.at_end()) {
      const ListLine line = read_list_line(list);
      if ((line.name == leader_name) == leader) files::append_line(out, line.text);
    }
  }
  return out;
}

}  // namespace pool::maintenance
