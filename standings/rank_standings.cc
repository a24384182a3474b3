#include "standings/rank_standings.h"

#include "files/text_file.h"
#include "files/text_reader.h"
#include "week_files/raw_standings.h"
#include "week_files/week_file_store.h"

namespace pool::standings {
namespace {

constexpr const char* kRule = "@X0D       --------------------------------------------------------";

void append_header(std::string& out, StandingsKind kind, std::int16_t week) {
  const std::string week_text = std::to_string(week);
  door::files::append_line(out, "");
  if (kind == StandingsKind::points) {
    door::files::append_line(out,
                             "         @X0E         Current Player Standing's   Week " + week_text);
    door::files::append_line(out, "");
    door::files::append_line(out,
                             "         @X09               Games      Winning     Last     Total ");
    door::files::append_line(out,
                             "         @X09      Name     Played    Percentage   Week     Points ");
  } else {
    door::files::append_line(out,
                             "         @X0E          Top Cash Money Winner's    Week " + week_text);
    door::files::append_line(out, "");
    door::files::append_line(out,
                             "         @X09              Games    Winning    Last Week    Total ");
    door::files::append_line(
        out, "         @X09      Name    Played   Percent    @X0AWon  @X0CLost   @X09 Money");
  }
  door::files::append_line(out, kRule);
}

}  // namespace

std::string format_ranked_standings(StandingsKind kind, std::int16_t week,
                                    const std::vector<StandingEntry>& sorted) {
  std::string out;
  // Each line is the entry's text, its figure (at most 13 bytes) and CR LF.
  std::size_t text_bytes = 0;
  for (const StandingEntry& entry : sorted) text_bytes += entry.text.size() + 16;
  out.reserve(text_bytes + 1024);
  append_header(out, kind, week);
  for (auto entry = sorted.rbegin(); entry != sorted.rend(); ++entry) {
    const std::string key = std::to_string(entry->key);
    if (kind == StandingsKind::points) {
      door::files::append_line(out, entry->text + door::files::right_aligned(key, 8));
    } else {
      door::files::append_line(out, entry->text + " @X0D  $" + door::files::right_aligned(key, 5));
    }
  }
  return out;
}

bool rank_standings_text(StandingsKind kind, std::int16_t week, std::string_view raw,
                         std::string* ranked, std::string* error) {
  std::vector<week_files::RawStandingsEntry> raw_entries;
  if (!week_files::parse_raw_standings(raw, &raw_entries, error)) return false;
  std::vector<StandingEntry> entries;
  entries.reserve(raw_entries.size());
  for (auto& entry : raw_entries) entries.push_back({entry.key, std::move(entry.text)});
  sort_standings(entries, 0, static_cast<int>(entries.size()) - 1);
  *ranked = format_ranked_standings(kind, week, entries);
  return true;
}

void rank_standings(PoolState& state, StandingsKind kind) {
  door::files::DoorFiles& files = state.files;
  const auto& config = state.session.config;
  const std::string& path =
      kind == StandingsKind::points ? config.scores_bulletin : config.cash_bulletin;
  std::string ranked;
  std::string error;
  if (!rank_standings_text(kind, config.current_week, door::files::read_whole_file(files, path),
                           &ranked, &error)) {
    files.fatal(path + ": " + error);
  }
  week_files::write_whole_file(files, path, ranked);
}

}  // namespace pool::standings
