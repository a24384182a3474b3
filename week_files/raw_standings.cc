#include "week_files/raw_standings.h"

#include <algorithm>
#include <cstdio>

#include "files/text_reader.h"

namespace pool::week_files {
namespace {

std::string field(std::int32_t value, std::size_t width) {
  return files::right_aligned(std::to_string(value), width);
}

// The name in its column of 19. A longer name is cut to it: written whole it
// would push every later field out of its column, and the ranking, which
// keeps 72 characters of a line, would then drop the end of the line (the
// cash bulletin's Lost amount, the scores bulletin's colour before the
// total), so the board's bulletins and the door's own screens showed cut
// figures and colour codes.
std::string name_field(const std::string& name) {
  return files::right_aligned(name.substr(0, kStandingsNameChars), kStandingsNameChars);
}

}  // namespace

std::string winning_percentage(std::int32_t correct, std::int32_t picked, std::int16_t min_games) {
  if (picked <= 0 || picked < min_games) return "0.00";
  const double percentage =
      static_cast<double>(std::clamp(correct, 0, picked)) / static_cast<double>(picked) * 100.0;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", percentage);
  return text;
}

std::string format_raw_standings_header() {
  std::string out;
  for (int i = 0; i < 5; ++i) files::append_line(out, "1 ");
  return out;
}

std::string format_scores_display_line(const StandingsPlayer& player, std::int16_t min_games) {
  return "@X0A " + name_field(player.name) + " @X0B " + field(player.games_played, 7) + "@X0F" +
         files::right_aligned(
             winning_percentage(player.picks_correct, player.picks_made, min_games), 12) +
         "% " + "  " + "@X0A" + field(player.week_points, 5) + "  @X0C ";
}

std::string format_cash_display_line(const StandingsPlayer& player, std::int16_t min_games) {
  return "@X0A " + name_field(player.name) + " @X0B " + field(player.games_played, 5) + "@X0F" +
         files::right_aligned(
             winning_percentage(player.picks_correct, player.picks_made, min_games), 10) +
         "% " + "@X0A " + field(player.week_won, 6) + "@X0C" + field(player.week_lost, 6);
}

std::string format_scores_entry(const StandingsPlayer& player, std::int16_t min_games) {
  std::string out;
  files::append_line(out, format_scores_display_line(player, min_games));
  files::append_line(out, std::to_string(player.season_points));
  return out;
}

std::string format_cash_entry(const StandingsPlayer& player, std::int16_t min_games) {
  std::string out;
  files::append_line(out, format_cash_display_line(player, min_games));
  files::append_line(out, std::to_string(player.cash));
  return out;
}

namespace {

// Room for one player of a raw bulletin: its display line (about 80 bytes),
// its key line and their CR LF.
constexpr std::size_t kRawEntryBytes = 100;

using EntryFormat = std::string (*)(const StandingsPlayer&, std::int16_t);

std::string format_raw_bulletin(const std::vector<StandingsPlayer>& players, std::int16_t min_games,
                                EntryFormat entry) {
  std::string out = format_raw_standings_header();
  out.reserve(out.size() + kRawEntryBytes * players.size());
  for (const StandingsPlayer& player : players) out += entry(player, min_games);
  return out;
}

}  // namespace

std::string format_raw_scores_bulletin(const std::vector<StandingsPlayer>& players,
                                       std::int16_t min_games) {
  return format_raw_bulletin(players, min_games, format_scores_entry);
}

std::string format_raw_cash_bulletin(const std::vector<StandingsPlayer>& players,
                                     std::int16_t min_games) {
  return format_raw_bulletin(players, min_games, format_cash_entry);
}

namespace {

std::string empty_bulletin(std::string_view message) {
  std::string out;
  files::append_line(out, "");
  files::append_line(out, message);
  for (int i = 0; i < 3; ++i) files::append_line(out, "");
  return out;
}

}  // namespace

std::string format_empty_scores_bulletin() {
  return empty_bulletin("         @X0C      Sorry, no scores yet!");
}

std::string format_empty_cash_bulletin() {
  return empty_bulletin("         @X0C      Sorry, no money won yet!");
}

files::Status parse_raw_standings(std::string_view bytes,
                                  const std::function<void(const RawStandingsView&)>& each) {
  files::TextReader reader(bytes);
  for (int i = 0; i < 5; ++i) reader.read_line_view();
  do {
    RawStandingsView entry;
    entry.text = reader.read_line_view(kStandingsTextChars);
    const files::Result<std::int32_t> key = files::read_number_or_error(reader, "key");
    if (!key.ok()) return key.status();
    entry.key = *key;
    each(entry);
  } while (!reader.at_end());
  return {};
}

files::Status parse_raw_standings(std::string_view bytes, std::vector<RawStandingsView>* entries) {
  std::vector<RawStandingsView> read;
  // Two lines an entry.
  read.reserve(files::count_line_feeds(bytes) / 2 + 1);
  if (files::Status status =
          parse_raw_standings(bytes, [&](const RawStandingsView& entry) { read.push_back(entry); });
      !status.ok()) {
    return status;
  }
  *entries = std::move(read);
  return {};
}

files::Status parse_raw_standings(std::string_view bytes, std::vector<RawStandingsEntry>* entries) {
  std::vector<RawStandingsView> views;
  if (files::Status status = parse_raw_standings(bytes, &views); !status.ok()) return status;
  std::vector<RawStandingsEntry> read;
  read.reserve(views.size());
  for (const RawStandingsView& view : views) read.push_back({view.key, std::string(view.text)});
  *entries = std::move(read);
  return {};
}

}  // namespace pool::week_files
