#pragma once
// The most a player may wager on one game, on this week's sheet and on next
// week's picks alike. The screens state it as "$500".

#include <cstdint>

namespace pool::picking {

inline constexpr std::int32_t kHouseLimit = 500;

}  // namespace pool::picking
