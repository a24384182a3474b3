/*
 * Keeps the season's ledger in memory during a run, as the text first read, the lines added since
 * and a tally of picks per name. Reading fills the tally from the old weeks and each added line is
 * counted in at once, so a lookup covers both. Ranks come later, by position, and must be set
 * before the text is taken, since taking it formats the added lines and uses up the stored text.
 */
#include "maintenance/week_ledger.h"

#include <algorithm>
#include <utility>

#include "players/player_record.h"

namespace pool::maintenance {
namespace {

std::string_view without_trailing_blanks(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

void count_in(SeasonPicks& picks, const week_files::LedgerLine& line) {
  picks.picked += line.picked;
  picks.correct += line.correct;
}

}  // namespace

std::int16_t picks_made(players::RecordView record, int games) {
  // A blank first pick settles it at 0, whatever the later positions hold.
  if (record.letter_at(players::RecordLayout::picks) == " ") return 0;
  // Keeps the loop inside the record's picks: a negative count gives 0. With 3 games and picks "AB
  // H" the result is 2, as the blank is skipped and the H lies past the third game.
  const int counted = std::clamp(games, 0, players::kGames);
  std::int16_t made = 0;
  for (int k = 0; k < counted; ++k) {
    // Any pick but a blank one can be right (settle_wager), so the correct
    // picks are always among these.
    const std::string_view pick =
        record.letter_at(players::RecordLayout::picks, static_cast<std::size_t>(k));
    if (!pick.empty() && pick != " ") ++made;
  }
  return made;
}

std::unordered_map<std::string, SeasonPicks> season_picks_of(
    const std::vector<week_files::LedgerWeek>& weeks) {
  std::unordered_map<std::string, SeasonPicks> picks;
  for (const week_files::LedgerWeek& week : weeks) {
    for (const week_files::LedgerLine& line : week.lines) count_in(picks[line.name], line);
  }
  return picks;
}

// Parses into a local first, so a damaged ledger leaves the stored text and tally as they were.
bool RunLedger::read(std::string text, std::string* error) {
  std::vector<week_files::LedgerWeek> weeks;
  if (!week_files::parse_ledger(text, &weeks, error)) return false;
  bytes_ = std::move(text);
  picks_ = season_picks_of(weeks);
  return true;
}

SeasonPicks RunLedger::season_picks(std::string_view name) const {
  // Trimmed as in add, so "ANN  " and "ANN" share one tally; an unknown name gives zeros and is
  // not inserted.
  const auto found = picks_.find(std::string(without_trailing_blanks(name)));
  return found == picks_.end() ? SeasonPicks{} : found->second;
}

void RunLedger::add(week_files::LedgerLine line) {
  line.name = std::string(without_trailing_blanks(line.name));
  // Must come before the move below, which empties the line's name.
  count_in(picks_[line.name], line);
  added_.push_back(std::move(line));
}

void RunLedger::set_ranks(const std::vector<std::int32_t>& places) {
  // Stops at the shorter list: surplus places are ignored, and lines without a place keep the rank
  // they came with.
  for (std::size_t n = 0; n < added_.size() && n < places.size(); ++n) added_[n].rank = places[n];
}

std::string RunLedger::text() && {
  std::string out = std::move(bytes_);
  if (out.empty()) out = week_files::format_ledger_header();
  // A ledger saved by hand without its last line end keeps its last line.
  if (!out.ends_with('\n')) out += "\r\n";
  for (const week_files::LedgerLine& line : added_) out += week_files::format_ledger_line(line);
  return out;
}

}  // namespace pool::maintenance
