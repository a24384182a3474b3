/*
 * Reads the stored bytes of a player record field by field and returns a phrase for the first
 * value outside its accepted range. Records of the wrong size, team records and free records are
 * turned away first; then tables of offsets and labels are walked in a fixed order: money, wagers,
 * counts, guesses, picks and the played mark. The small readers turn bytes into integers and
 * letters, and the wager and pick scans add the game's letter to the phrase. Nothing is kept
 * between calls, and a record with several odd figures yields just the earliest in that order.
 */
#include "players/unwritten_figures.h"

#include <cstdint>

#include "players/player_record.h"

namespace pool::players {
namespace {

constexpr std::int16_t kMostGuess = 99;  // two digits at every entry of a guess

// Assembles four bytes, lowest first: CE FF FF FF gives 0xFFFFFFCE, which is -50. There is no
// bounds check, so offset + 3 must lie inside the record.
std::int32_t int32_at(std::string_view record, std::size_t offset) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and set the
    // bits of the higher bytes.
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(record[offset + i])) << (8 * i);
  }
  return static_cast<std::int32_t>(bits);
}

// The two-byte counterpart of int32_at, with the same byte order and precondition: F2 FF gives
// -14.
std::int16_t int16_at(std::string_view record, std::size_t offset) {
  const auto bits = static_cast<std::uint16_t>(
      static_cast<unsigned char>(record[offset]) |
      (static_cast<unsigned>(static_cast<unsigned char>(record[offset + 1])) << 8));
  return static_cast<std::int16_t>(bits);
}

// The one-letter field at offset: its letter, or ' ' when empty.
char letter_at(std::string_view record, std::size_t offset) {
  // The first byte is the field's length and the second its letter, so a letter left behind by an
  // emptied field is ignored.
  return record[offset] == 0 ? ' ' : record[offset + 1];
}

// Letter case counts: 'h' is not accepted. The blank also covers an empty field, because letter_at
// turns that into ' '.
bool pick_written(char letter) {
  return letter == 'H' || letter == 'V' || letter == 'T' || letter == ' ';
}

std::string game_letter(std::size_t game) { return std::string(1, static_cast<char>('A' + game)); }

std::optional<std::string> negative_wager(std::string_view record, std::size_t offset,
                                          std::string_view what) {
  for (std::size_t game = 0; game < static_cast<std::size_t>(kGames); ++game) {
    // Wagers lie four bytes apart, so game C (index 2) is read at offset + 8.
    const std::int32_t wager = int32_at(record, offset + 4 * game);
    if (wager < 0) {
      return std::string(what) + " of " + std::to_string(wager) + " on game " + game_letter(game);
    }
  }
  return std::nullopt;
}

std::optional<std::string> unwritten_pick(std::string_view record, std::size_t offset,
                                          std::string_view what) {
  for (std::size_t game = 0; game < static_cast<std::size_t>(kGames); ++game) {
    // Each pick takes two bytes, length and letter, so game B (index 1) starts at offset + 2.
    const char letter = letter_at(record, offset + 2 * game);
    if (!pick_written(letter)) {
      return std::string(what) + " " + std::string(1, letter) + " on game " + game_letter(game);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> unwritten_figure(std::string_view record) {
  // The later reads use fixed offsets without checking the length, so this test has to come before
  // them.
  if (record.size() != kRecordSize) return std::nullopt;
  // A team record uses the same bytes for other things, so its figures would be misread as a
  // player's. Both the length 1 and the letter are compared.
  if (record[RecordLayout::picks] == 1 && record[RecordLayout::picks + 1] == 'A')
    return std::nullopt;
  if (record[RecordLayout::name] == 1 && record[RecordLayout::name + 1] == '*') return std::nullopt;

  const struct {
    std::size_t offset;
    const char* what;
  } money[] = {{RecordLayout::cash, "cash"},
               {RecordLayout::week_won, "money won this week"},
               {RecordLayout::week_lost, "money lost this week"}};
  for (const auto& field : money) {
    const std::int32_t value = int32_at(record, field.offset);
    if (value < 0) return std::string(field.what) + " " + std::to_string(value);
  }
  // These labels carry their article because negative_wager continues them with "of": "a wager of
  // -10 on game C".
  const struct {
    std::size_t offset;
    const char* what;
  } wagers[] = {{RecordLayout::wagers, "a wager"},
                {RecordLayout::next_wagers, "a wager for next week"},
                {RecordLayout::last_wagers, "a settled wager"}};
  for (const auto& field : wagers) {
    if (auto found = negative_wager(record, field.offset, field.what)) return found;
  }
  const struct {
    std::size_t offset;
    const char* what;
  } counts[] = {{RecordLayout::week_points, "week points"},
                {RecordLayout::season_points, "season points"},
                {RecordLayout::weeks_scored, "weeks scored"},
                {RecordLayout::games_played, "games played"}};
  for (const auto& field : counts) {
    const std::int16_t value = int16_at(record, field.offset);
    if (value < 0) return std::string(field.what) + " " + std::to_string(value);
  }
  const struct {
    std::size_t offset;
    const char* what;
  } guesses[] = {{RecordLayout::total_guess, "a total guess"},
                 {RecordLayout::home_guess, "a home guess"},
                 {RecordLayout::next_total_guess, "a total guess for next week"},
                 {RecordLayout::next_home_guess, "a home guess for next week"}};
  for (const auto& field : guesses) {
    const std::int16_t value = int16_at(record, field.offset);
    // Both ends are accepted: 0 and 99 pass, while -1 and 100 are named.
    if (value < 0 || value > kMostGuess) {
      return std::string(field.what) + " of " + std::to_string(value);
    }
  }
  const struct {
    std::size_t offset;
    const char* what;
  } picks[] = {{RecordLayout::picks, "pick"},
               {RecordLayout::last_picks, "last week's pick"},
               {RecordLayout::next_picks, "next week's pick"}};
  for (const auto& field : picks) {
    if (auto found = unwritten_pick(record, field.offset, field.what)) return found;
  }
  const char played = letter_at(record, RecordLayout::played);
  // An empty mark arrives here as ' ' and passes; a lower-case 'y' does not.
  if (played != 'Y' && played != 'N' && played != ' ') {
    return "played mark " + std::string(1, played);
  }
  return std::nullopt;
}

}  // namespace pool::players
