#pragma once
// maint.vpm, the Auto-Magic day counter: the date of the last counting step
// (YYMMDD) and the days left until the next automatic processing.

#include <cstdint>

#include "visit_state/visit.h"

namespace pool::maintenance {

inline constexpr const char* kMaintFile = "maint.vpm";

// Rewrites maint.vpm: today's date_yymmdd, then days in decimal.
void write_maint_file(door::files::DoorFiles& files, std::int16_t days);

// For a caller enrolled in this visit in Auto-Magic mode: creates maint.vpm
// (today, the cycle days) when it is missing, then reads it into maint_date
// and days_to_new_games.
void read_maint_file(Visit& visit);

}  // namespace pool::maintenance
