#pragma once
// The season's ledger (week_files/season_ledger.h) as the week's
// settlement keeps it: read as the run found it, one line added for every
// roster place scored, the places in the ranked points standings filled in
// once the bulletins are ranked, and the whole ledger handed back to be
// written among the run's changes, so the commit takes it with the week and
// an undo of the run takes it back. The winning percentage of the
// bulletins is counted from it: the correct picks over the games picked in
// every week the ledger holds for the player.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "players/record_view.h"
#include "week_files/season_ledger.h"

namespace pool::maintenance {

// The games a player picked and the picks that were right, over the weeks
// the ledger holds.
struct SeasonPicks {
  std::int32_t picked = 0;
  std::int32_t correct = 0;

  bool operator==(const SeasonPicks&) const = default;
};

// The picks of the record's week about to be scored: the games among the
// week's (configuration line 18, at most 14) whose pick is not blank. None
// when the first pick is blank, as such a record is not scored.
std::int16_t picks_made(players::RecordView record, int games);

// Pure: every name's season picks in a ledger's weeks.
std::unordered_map<std::string, SeasonPicks> season_picks_of(
    const std::vector<week_files::LedgerWeek>& weeks);

class RunLedger {
 public:
  // ledger.csv as the run found it ("" when there is none). false when it
  // is damaged; *error then names ledger.csv and the line.
  bool read(std::string text, std::string* error);

  // The season's picks of the name (its trailing blanks left out), this
  // run's lines added so far included.
  SeasonPicks season_picks(std::string_view name) const;

  // The line of one roster place; its rank is filled in by set_ranks.
  void add(week_files::LedgerLine line);
  const std::vector<week_files::LedgerLine>& added() const { return added_; }
  // One place for each line added, in order.
  void set_ranks(const std::vector<std::int32_t>& places);

  // The ledger with this run's lines: a new one starts with the header.
  std::string text() &&;

 private:
  std::string bytes_;
  std::unordered_map<std::string, SeasonPicks> picks_;
  std::vector<week_files::LedgerLine> added_;
};

}  // namespace pool::maintenance
