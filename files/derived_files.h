#pragma once
// The door's files that hold nothing of their own: each is made from the
// player file and the roster, and any visit may remove it or make it
// afresh (players/player_index.h). Tests that compare a directory's files
// before and after leave them out.

namespace pool::files {

inline constexpr const char* kPlayerIndexFile = "pool.idx";
inline constexpr const char* kPlayerStampFile = "pool.stm";

}  // namespace pool::files
