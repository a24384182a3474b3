/*
 * Turns a PlayerRecord into the fixed bytes of pool.vpm and back. Small writers and readers, one
 * pair for each kind of field, do the byte work at offsets taken from RecordLayout; encode_record
 * and decode_record walk the same fields with them, so a field added or moved must change in both.
 * The helpers check no bounds: encode_record hands them a buffer of full size and decode_record
 * refuses any other length first.
 */
#include "players/player_record.h"

#include <algorithm>

namespace pool::players {

namespace {

// Writers over a record filled with blanks; each puts one field at its offset.
void put_string(std::string& out, std::size_t offset, std::size_t width, std::string_view value) {
  // A name of 30 characters is stored as length 25 and its first 25 characters.
  const std::size_t length = std::min(value.size(), width);
  out[offset] = static_cast<char>(static_cast<unsigned char>(length));
  // Replaces length bytes with just as many, so the buffer never grows or shifts the fields
  // behind. Bytes past the string keep the blanks already there.
  out.replace(offset + 1, length, value.substr(0, length));
}

void put_int16(std::string& out, std::size_t offset, std::int16_t value) {
  // Going through the unsigned type gives the two's complement bits: -2 becomes 0xFFFE, stored as
  // FE FF.
  const auto bits = static_cast<std::uint16_t>(value);
  out[offset] = static_cast<char>(bits & 0xFF);
  out[offset + 1] = static_cast<char>((bits >> 8) & 0xFF);
}

void put_int32(std::string& out, std::size_t offset, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) {
    // Lowest byte first: 1000 is 0x3E8, stored as E8 03 00 00.
    out[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  }
}

void put_picks(std::string& out, std::size_t offset, const std::array<std::string, kGames>& picks) {
  // Each pick takes two bytes, its length and its character. An empty pick is stored as length 0
  // and so stays distinct from " ", which has length 1.
  for (std::size_t i = 0; i < kGames; ++i) put_string(out, offset + 2 * i, 1, picks[i]);
}

void put_int32s(std::string& out, std::size_t offset,
                const std::array<std::int32_t, kGames>& values) {
  for (std::size_t i = 0; i < kGames; ++i) put_int32(out, offset + 4 * i, values[i]);
}

unsigned char byte_at(std::string_view in, std::size_t offset) {
  // char may be signed; without the cast a byte such as 0xE8 would come out negative and spoil the
  // shifts and lengths made from it.
  return static_cast<unsigned char>(in[offset]);
}

// A length byte beyond the field's width is taken as the width.
std::string get_string(std::string_view in, std::size_t offset, std::size_t width) {
  const std::size_t length = std::min<std::size_t>(byte_at(in, offset), width);
  return std::string(in.substr(offset + 1, length));
}

std::int16_t get_int16(std::string_view in, std::size_t offset) {
  const auto bits =
      static_cast<std::uint16_t>(byte_at(in, offset) | (byte_at(in, offset + 1) << 8));
  return static_cast<std::int16_t>(bits);
}

std::int32_t get_int32(std::string_view in, std::size_t offset) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // Widened to 32 unsigned bits before the shift, since a top byte of 0x80 or more moved up by
    // 24 would not fit an int.
    bits |= static_cast<std::uint32_t>(byte_at(in, offset + i)) << (8 * i);
  }
  return static_cast<std::int32_t>(bits);
}

std::array<std::string, kGames> get_picks(std::string_view in, std::size_t offset) {
  std::array<std::string, kGames> picks;
  for (std::size_t i = 0; i < kGames; ++i) picks[i] = get_string(in, offset + 2 * i, 1);
  return picks;
}

std::array<std::int32_t, kGames> get_int32s(std::string_view in, std::size_t offset) {
  std::array<std::int32_t, kGames> values{};
  for (std::size_t i = 0; i < kGames; ++i) values[i] = get_int32(in, offset + 4 * i);
  return values;
}

}  // namespace

// Encoded as it is, this is a free record; giving it a name makes it a player's or team's. Numbers
// not set here are 0 by the struct's own initialisers.
PlayerRecord blank_record() {
  PlayerRecord record;
  record.name = "*";
  record.picks.fill("H");
  record.last_picks.fill(" ");
  record.next_picks.fill(" ");
  record.played = "N";
  record.cash = kStartingCash;
  return record;
}

std::string encode_record(const PlayerRecord& record) {
  // The writers index into this buffer, so it must have its full size from the start. A number
  // field left unwritten would not read back as 0 but as four blanks, 0x20202020, so each field
  // needs its line below.
  std::string out(kRecordSize, ' ');
  put_string(out, RecordLayout::name, kNameLength, record.name);
  put_picks(out, RecordLayout::picks, record.picks);
  put_picks(out, RecordLayout::last_picks, record.last_picks);
  put_int32s(out, RecordLayout::wagers, record.wagers);
  put_int32(out, RecordLayout::cash, record.cash);
  put_int32(out, RecordLayout::week_won, record.week_won);
  put_int32(out, RecordLayout::week_lost, record.week_lost);
  put_picks(out, RecordLayout::next_picks, record.next_picks);
  put_int32s(out, RecordLayout::next_wagers, record.next_wagers);
  put_int16(out, RecordLayout::next_total_guess, record.next_total_guess);
  put_int16(out, RecordLayout::next_home_guess, record.next_home_guess);
  put_int32s(out, RecordLayout::last_wagers, record.last_wagers);
  put_string(out, RecordLayout::played, 1, record.played);
  put_int16(out, RecordLayout::week_points, record.week_points);
  put_int16(out, RecordLayout::total_guess, record.total_guess);
  put_int16(out, RecordLayout::season_points, record.season_points);
  put_int16(out, RecordLayout::home_guess, record.home_guess);
  put_int16(out, RecordLayout::weeks_scored, record.weeks_scored);
  put_int16(out, RecordLayout::games_played, record.games_played);
  return out;
}

std::optional<PlayerRecord> decode_record(std::string_view bytes) {
  // This one test keeps all the reads below inside the bytes. Nothing else is refused: any 308
  // bytes decode, whatever the picks or numbers say. Encoding the result again may not give the
  // same bytes, since an overlong length is cut to the width and leftovers behind a string become
  // blanks.
  if (bytes.size() != kRecordSize) return std::nullopt;
  PlayerRecord record;
  record.name = get_string(bytes, RecordLayout::name, kNameLength);
  record.picks = get_picks(bytes, RecordLayout::picks);
  record.last_picks = get_picks(bytes, RecordLayout::last_picks);
  record.wagers = get_int32s(bytes, RecordLayout::wagers);
  record.cash = get_int32(bytes, RecordLayout::cash);
  record.week_won = get_int32(bytes, RecordLayout::week_won);
  record.week_lost = get_int32(bytes, RecordLayout::week_lost);
  record.next_picks = get_picks(bytes, RecordLayout::next_picks);
  record.next_wagers = get_int32s(bytes, RecordLayout::next_wagers);
  record.next_total_guess = get_int16(bytes, RecordLayout::next_total_guess);
  record.next_home_guess = get_int16(bytes, RecordLayout::next_home_guess);
  record.last_wagers = get_int32s(bytes, RecordLayout::last_wagers);
  record.played = get_string(bytes, RecordLayout::played, 1);
  record.week_points = get_int16(bytes, RecordLayout::week_points);
  record.total_guess = get_int16(bytes, RecordLayout::total_guess);
  record.season_points = get_int16(bytes, RecordLayout::season_points);
  record.home_guess = get_int16(bytes, RecordLayout::home_guess);
  record.weeks_scored = get_int16(bytes, RecordLayout::weeks_scored);
  record.games_played = get_int16(bytes, RecordLayout::games_played);
  return record;
}

}  // namespace pool::players
