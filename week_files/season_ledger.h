#pragma once
// ledger.csv: the season's ledger beside pool.vpm, one line per player per
// scored week, appended by every processing run inside its commit. A text
// file a spreadsheet opens: lines end in CR LF, bytes are code page 437 as
// the names are stored (no conversion; a reader that shows names turns them
// into UTF-8 itself).
//
// Line 1, the header, exactly:
//   week,name,picked,correct,bonus,points,won,lost,cash,rank
// Then one line per player per scored week, in the run's roster order:
//   week     the week scored (configuration line 17 at the run)
//   name     the player's name as stored, trailing blanks trimmed, always in
//            double quotes with any " doubled; a name whose first character
//            is one of = + - @ ' or TAB or CR is written with one ' before
//            it inside the quotes (a spreadsheet would run it as a formula),
//            and a reader drops exactly one leading '
//   picked   the week's games the player picked (a pick that is not blank;
//            0 for a player whose first pick is blank, who is not scored)
//   correct  the correct picks among them
//   bonus    the bonus points won this week (0 or configuration line 15)
//   points   the week's points (correct + bonus, what the week added to
//            season_points; week_points but in a week of 0 games)
//   won      the week's money won (week_won)
//   lost     the week's money lost (week_lost); both 0 for a player who
//            did not pick that week, whose record still holds the last
//            week played
//   cash     the cash after the run
//   rank     the place in the ranked points standings after the run
//            (1 = the first line of the scores bulletin)
// All figures plain decimal integers, a minus sign when negative.
//
// A player who did not pick that week has a line too, with 0 picked. A
// name may hold any byte, a line end included: inside the quotes it is
// part of the name, so a reader splits the file into lines only outside
// quotes. An empty file is a ledger without weeks, as a missing one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pool::week_files {

inline constexpr const char* kLedgerFile = "ledger.csv";
inline constexpr std::string_view kLedgerHeader =
    "week,name,picked,correct,bonus,points,won,lost,cash,rank";
// At most this many games a week: a picked count above it is damage.
inline constexpr std::int16_t kLedgerMostGames = 14;

// A season's ledger kept at the season reset: ledger.csv renamed to
// "ledger01.csv", "ledger02.csv" and so on (the first number not taken),
// beside the hall of fame; the new season's first run starts a new
// ledger.csv.
std::string archived_ledger_name(int number);

// One player's scored week.
struct LedgerLine {
  std::int16_t week = 0;
  std::string name;
  std::int16_t picked = 0;
  std::int16_t correct = 0;
  std::int16_t bonus = 0;
  std::int16_t points = 0;
  std::int32_t won = 0;
  std::int32_t lost = 0;
  std::int32_t cash = 0;
  std::int32_t rank = 0;

  bool operator==(const LedgerLine&) const = default;
};

// The lines of one week: consecutive lines of the same week number (a week
// scored again after the sysop set the week back, with other weeks between,
// is a block of its own).
struct LedgerWeek {
  std::int16_t week = 0;
  std::vector<LedgerLine> lines;

  bool operator==(const LedgerWeek&) const = default;
};

// The header line with CR LF: what a new ledger starts with.
std::string format_ledger_header();

// One line with CR LF. The name's trailing blanks are trimmed.
std::string format_ledger_line(const LedgerLine& line);

// Pure: one line's text (without its CR LF) into *line. false when it does
// not hold ten fields, the name is not one quoted field, a figure is not a
// decimal integer of its type, or the figures cannot go together (picked
// 0 to 14, correct 0 to picked, bonus 0 or more, rank 1 or more); *error
// then says what, without a file or line.
bool parse_ledger_line(std::string_view text, LedgerLine* line, std::string* error);

// Pure: a whole ledger into its runs, in file order. An empty text (no
// ledger yet) reads as no runs. false when line 1 is not the header, a
// quoted name runs to the end of the file, or a line does not parse; *error
// is then "ledger.csv line N: ..." naming the first line of the fault.
bool parse_ledger(std::string_view bytes, std::vector<LedgerWeek>* weeks, std::string* error);

}  // namespace pool::week_files
