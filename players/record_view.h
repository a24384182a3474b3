#pragma once
// A record of pool.vpm read and changed where it lies, in its 308 bytes (the
// offsets of player_record.h): the numbers got and set in their
// little-endian bytes, the one-letter fields as their bytes, and the name as
// a view. A run over every record settles them this way instead of decoding
// each into a PlayerRecord's strings and encoding it again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "players/player_record.h"

namespace pool::players {

class RecordView {
 public:
  // bytes: kRecordSize bytes of a record, which the view changes in place.
  explicit RecordView(char* bytes) : bytes_(bytes) {}

  std::int16_t int16_at(std::size_t offset) const {
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(byte(offset) | byte(offset + 1) << 8));
  }
  void set_int16(std::size_t offset, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    bytes_[offset] = static_cast<char>(bits & 0xFF);
    bytes_[offset + 1] = static_cast<char>(bits >> 8);
  }
  std::int32_t int32_at(std::size_t offset) const {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i)
      bits |= static_cast<std::uint32_t>(byte(offset + i)) << (8 * i);
    return static_cast<std::int32_t>(bits);
  }
  void set_int32(std::size_t offset, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
      bytes_[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  }
  // The int32 of game k of a field of 14 (wagers, next_wagers, last_wagers).
  std::int32_t wager_at(std::size_t field, std::size_t k) const { return int32_at(field + 4 * k); }
  void set_wager(std::size_t field, std::size_t k, std::int32_t value) {
    set_int32(field + 4 * k, value);
  }

  // A string field of width characters as decode_record reads it: a length
  // byte beyond the width is taken as the width.
  std::string_view text_at(std::size_t offset, std::size_t width) const {
    return {bytes_ + offset + 1, std::min<std::size_t>(byte(offset), width)};
  }
  std::string_view name() const { return text_at(RecordLayout::name, kNameLength); }
  // The one-letter field of game k of a field of 14 (picks, last_picks,
  // next_picks), or played (k 0): "" or one character.
  std::string_view letter_at(std::size_t field, std::size_t k = 0) const {
    return text_at(field + 2 * k, 1);
  }
  void set_letter(std::size_t field, std::size_t k, char letter) {
    bytes_[field + 2 * k] = 1;
    bytes_[field + 2 * k + 1] = letter;
  }
  // Whether the letter is the one character c.
  bool letter_is(std::size_t field, std::size_t k, char c) const {
    return byte(field + 2 * k) >= 1 && bytes_[field + 2 * k + 1] == c;
  }

  // The record as encode_record would write it again: every length byte
  // within its field and the bytes past each string's length blank.
  void normalize() {
    text_field(RecordLayout::name, kNameLength);
    for (const std::size_t field :
         {RecordLayout::picks, RecordLayout::last_picks, RecordLayout::next_picks}) {
      for (std::size_t k = 0; k < static_cast<std::size_t>(kGames); ++k)
        letter_field(field + 2 * k);
    }
    letter_field(RecordLayout::played);
  }

  // Copies the 14 letters and wagers of one field pair to another.
  void copy_letters(std::size_t from, std::size_t to) {
    std::copy_n(bytes_ + from, 2 * kGames, bytes_ + to);
  }
  void copy_wagers(std::size_t from, std::size_t to) {
    std::copy_n(bytes_ + from, 4 * kGames, bytes_ + to);
  }

  const char* bytes() const { return bytes_; }

 private:
  unsigned char byte(std::size_t offset) const {
    return static_cast<unsigned char>(bytes_[offset]);
  }
  // A string[1]: its length 0 or 1, its letter blank when it has none.
  void letter_field(std::size_t offset) {
    if (byte(offset) == 0) {
      bytes_[offset + 1] = ' ';
    } else {
      bytes_[offset] = 1;
    }
  }
  void text_field(std::size_t offset, std::size_t width) {
    const std::size_t length = std::min<std::size_t>(byte(offset), width);
    bytes_[offset] = static_cast<char>(length);
    std::fill(bytes_ + offset + 1 + length, bytes_ + offset + 1 + width, ' ');
  }

  char* bytes_;
};

}  // namespace pool::players
