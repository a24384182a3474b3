#include "standings/rank_standings.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>

#include "files/text_file.h"
#include "files/text_reader.h"
#include "week_files/raw_standings.h"

namespace pool::standings {
namespace {

constexpr const char* kRule = "@X0D       --------------------------------------------------------";

}  // namespace

void append_ranked_header(std::string& out, StandingsKind kind, std::int16_t week) {
  const std::string week_text = std::to_string(week);
  files::append_line(out, "");
  if (kind == StandingsKind::points) {
    files::append_line(out, "         @X0E         Current Player Standing's   Week " + week_text);
    files::append_line(out, "");
    files::append_line(out, "         @X09               Games      Winning     Last     Total ");
    files::append_line(out, "         @X09      Name     Played    Percentage   Week     Points ");
  } else {
    files::append_line(out, "         @X0E          Top Cash Money Winner's    Week " + week_text);
    files::append_line(out, "");
    files::append_line(out, "         @X09              Games    Winning    Last Week    Total ");
    files::append_line(
        out, "         @X09      Name    Played   Percent    @X0AWon  @X0CLost   @X09 Money");
  }
  files::append_line(out, kRule);
}

namespace {

// A key as std::to_string writes it, after blanks up to width.
void append_key(std::string& out, std::int32_t key, std::size_t width) {
  char digits[16];
  const std::size_t size =
      static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, key).ptr - digits);
  if (size < width) out.append(width - size, ' ');
  out.append(digits, size);
}

// The ranked file of count entries sorted ascending; line_at(n) gives the
// key and text of the n-th. text_bytes: their texts' length together.
template <typename LineAt>
std::string format_ranked(StandingsKind kind, std::int16_t week, std::size_t count,
                          std::size_t text_bytes, LineAt line_at) {
  std::string out;
  // Each line is the entry's text, its figure (at most 13 bytes) and CR LF.
  out.reserve(text_bytes + 16 * count + 1024);
  append_ranked_header(out, kind, week);
  // The lines are read in ranked order, all over the raw text: a large
  // board's are fetched a few lines ahead, so the copy seldom waits on
  // memory.
  constexpr std::size_t kAhead = 16;
  for (std::size_t n = count; n-- > 0;) {
    if (n >= kAhead) {
      const std::string_view ahead = line_at(n - kAhead).second;
      __builtin_prefetch(ahead.data());
      __builtin_prefetch(ahead.data() + ahead.size());
    }
    const auto [key, text] = line_at(n);
    out += text;
    append_ranked_figure(out, kind, key);
  }
  return out;
}

}  // namespace

void append_ranked_figure(std::string& out, StandingsKind kind, std::int32_t key) {
  if (kind == StandingsKind::points) {
    append_key(out, key, 8);
  } else {
    out += " @X0D  $";
    append_key(out, key, 5);
  }
  out += "\r\n";
}

std::string format_ranked_standings(StandingsKind kind, std::int16_t week,
                                    const std::vector<StandingEntry>& sorted) {
  std::size_t text_bytes = 0;
  for (const StandingEntry& entry : sorted) text_bytes += entry.text.size();
  return format_ranked(kind, week, sorted.size(), text_bytes, [&](std::size_t n) {
    return std::pair<std::int32_t, std::string_view>(sorted[n].key, sorted[n].text);
  });
}

bool rank_standings_text(StandingsKind kind, std::int16_t week, std::string_view raw,
                         std::string* ranked, std::string* error) {
  // The sort's order depends on the keys alone: it sorts each key with
  // where its line is, and the lines are then written from the raw text in
  // that order.
  struct Place {
    const char* text = nullptr;
    std::uint32_t size = 0;
    std::int32_t key = 0;
  };
  std::vector<Place> places;
  places.reserve(files::count_line_feeds(raw) / 2 + 1);  // two lines an entry
  std::size_t text_bytes = 0;
  if (const files::Status status = week_files::parse_raw_standings(
          raw,
          [&](const week_files::RawStandingsView& line) {
            places.push_back(
                {line.text.data(), static_cast<std::uint32_t>(line.text.size()), line.key});
            text_bytes += line.text.size();
          });
      !status.ok()) {
    if (error) *error = status.message();
    return false;
  }
  sort_by_key(places, 0, static_cast<int>(places.size()) - 1);
  *ranked = format_ranked(kind, week, places.size(), text_bytes, [&](std::size_t n) {
    return std::pair<std::int32_t, std::string_view>(
        places[n].key, std::string_view(places[n].text, places[n].size));
  });
  return true;
}

}  // namespace pool::standings
