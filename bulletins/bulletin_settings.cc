#include "bulletins/bulletin_settings.h"

#include "files/text_reader.h"

namespace pool::bulletins {
namespace {

constexpr std::size_t kLineChars = 255;
constexpr std::size_t kNameChars = 64;

}  // namespace

BulletinPaths parse_bulletin_settings(std::string_view bytes) {
  files::TextReader reader(bytes);
  auto next = [&reader] { return reader.read_line(kLineChars).substr(0, kNameChars); };
  BulletinPaths paths;
  paths.ascii_points = next();
  paths.ansi_points = next();
  paths.ascii_cash = next();
  paths.ansi_cash = next();
  return paths;
}

std::string format_bulletin_settings(const std::array<std::string, 4>& answers) {
  std::string out;
  for (const std::string& answer : answers) files::append_line(out, answer);
  files::append_line(out, "**Comments after this line are not read.**");
  files::append_line(out, "File Format: Line 1 ASCII Point Rank output");
  files::append_line(out, "             Line 2 ANSI  Point Rank output");
  files::append_line(out, "             Line 3 ASCII Cash Rank output");
  files::append_line(out, "             Line 4 ANSI  Cash Rank output");
  return out;
}

}  // namespace pool::bulletins
