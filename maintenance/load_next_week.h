#pragma once
// The lock date-time and text that mark the season over: the weekly run
// writes them in place of a next week when the season ends, and the menu
// tells the sysop so.

namespace pool::maintenance {

inline constexpr const char* kSeasonOverLockTime = "00000000";
inline constexpr const char* kSeasonOverText = "The Season is over, Thanks for playing!";

}  // namespace pool::maintenance
