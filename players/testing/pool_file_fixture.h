#pragma once
// Helpers of the tests that read and write pool.vpm (header only).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "players/player_record.h"
#include "players/player_store.h"
#include "testing/door_fixture.h"

namespace pool::players::testing {

// pool.vpm holding one fresh record per name, each with its own cash so a
// lookup can be seen to load the right one.
inline std::string pool_bytes(const std::vector<std::string>& names) {
  std::string bytes;
  for (std::size_t i = 0; i < names.size(); ++i) {
    PlayerRecord record = blank_record();
    record.name = names[i];
    record.cash = static_cast<std::int32_t>(100 + i);
    bytes += encode_record(record);
  }
  return bytes;
}

// The names of the whole records of pool.vpm, in file order.
inline std::vector<std::string> pool_names() {
  const std::string bytes = pool::testing::read_file(kPlayerFile);
  std::vector<std::string> names;
  for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    names.push_back(decode_record(std::string_view(bytes).substr(at, kRecordSize))->name);
  }
  return names;
}

}  // namespace pool::players::testing
