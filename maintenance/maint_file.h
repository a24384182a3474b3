#pragma once
// maint.vpm, the Auto-Magic day counter: the date of the last counting step
// (YYMMDD) and the days left until the next automatic processing.

#include <cstdint>
#include <string>
#include <string_view>

#include "visit_state/visit.h"

namespace pool::maintenance {

inline constexpr const char* kMaintFile = "maint.vpm";

struct MaintCounter {
  std::int32_t date = 0;  // line 1, YYMMDD read as a number
  std::int16_t days = 0;  // line 2

  bool operator==(const MaintCounter&) const = default;
};

// The file's text: date_yymmdd and days, each a line.
std::string format_maint_file(std::string_view date_yymmdd, std::int16_t days);

// Pure: two number lines (0 past the end; the days keep their low 16 bits).
// false when one is not a number; *error then names its line ("line N").
bool parse_maint_file(std::string_view bytes, MaintCounter* counter, std::string* error);

// Rewrites maint.vpm: today's date_yymmdd, then days in decimal.
void write_maint_file(files::DoorFiles& files, std::int16_t days);

// For a caller enrolled in this visit in Auto-Magic mode: creates maint.vpm
// (today, the cycle days) when it is missing, then reads it into maint_date
// and days_to_new_games.
void read_maint_file(visit_state::Visit& visit);

}  // namespace pool::maintenance
