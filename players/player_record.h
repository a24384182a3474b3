#pragma once
// PlayerRecord: the 308-byte record of pool.vpm, one per player and one per
// team. Encoded and decoded field by field in explicit little-endian bytes;
// never read into a struct. Strings are length-prefixed: string[N] takes N+1
// bytes, the length and then N characters (unused bytes are written as
// blanks, the way a fresh record is filled).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pool::players {

inline constexpr int kGames = 14;  // games A..N are positions 0..13 here

// Offsets and widths of the layout.
struct RecordLayout {
  static constexpr std::size_t name = 0;                // string[25]  26
  static constexpr std::size_t picks = 26;              // 14 x string[1]  28
  static constexpr std::size_t last_picks = 54;         // 14 x string[1]  28
  static constexpr std::size_t wagers = 82;             // 14 x int32  56
  static constexpr std::size_t cash = 138;              // int32
  static constexpr std::size_t week_won = 142;          // int32
  static constexpr std::size_t week_lost = 146;         // int32
  static constexpr std::size_t next_picks = 150;        // 14 x string[1]  28
  static constexpr std::size_t next_wagers = 178;       // 14 x int32  56
  static constexpr std::size_t next_total_guess = 234;  // int16
  static constexpr std::size_t next_home_guess = 236;   // int16
  static constexpr std::size_t last_wagers = 238;       // 14 x int32  56
  static constexpr std::size_t played = 294;            // string[1]  2
  static constexpr std::size_t week_points = 296;       // int16
  static constexpr std::size_t total_guess = 298;       // int16
  static constexpr std::size_t season_points = 300;     // int16
  static constexpr std::size_t home_guess = 302;        // int16 (team_wins)
  static constexpr std::size_t weeks_scored = 304;      // int16 (team_losses)
  static constexpr std::size_t games_played = 306;      // int16 (team_ties)
  static constexpr std::size_t size = 308;
  static_assert(games_played + 2 == size);
};

inline constexpr std::size_t kRecordSize = RecordLayout::size;
inline constexpr std::size_t kNameLength = 25;

struct PlayerRecord {
  std::string name;                       // up to 25; "*" marks a free record
  std::array<std::string, kGames> picks;  // "H", "V", "T" or " " (up to 1 char)
  std::array<std::string, kGames> last_picks;
  std::array<std::int32_t, kGames> wagers{};
  std::int32_t cash = 0;
  std::int32_t week_won = 0;
  std::int32_t week_lost = 0;
  std::array<std::string, kGames> next_picks;
  std::array<std::int32_t, kGames> next_wagers{};
  std::int16_t next_total_guess = 0;
  std::int16_t next_home_guess = 0;
  std::array<std::int32_t, kGames> last_wagers{};
  std::string played;  // "Y" or "N"
  std::int16_t week_points = 0;
  std::int16_t total_guess = 0;
  std::int16_t season_points = 0;
  std::int16_t home_guess = 0;
  std::int16_t weeks_scored = 0;
  std::int16_t games_played = 0;

  // Team reading of the last three int16 slots.
  std::int16_t& team_wins() { return home_guess; }
  std::int16_t& team_losses() { return weeks_scored; }
  std::int16_t& team_ties() { return games_played; }

  bool operator==(const PlayerRecord&) const = default;
};

// The cash a new player starts the season with.
inline constexpr std::int32_t kStartingCash = 1000;

// The new-record values: name "*", picks "H", no last or next picks,
// played "N", kStartingCash, every number 0.
PlayerRecord blank_record();

// Exactly kRecordSize bytes. Strings longer than their field are cut.
std::string encode_record(const PlayerRecord& record);
// Nothing unless bytes is exactly kRecordSize long. A length byte larger
// than its field is taken as the field's width.
std::optional<PlayerRecord> decode_record(std::string_view bytes);

}  // namespace pool::players
