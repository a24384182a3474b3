#pragma once
// The maintenance menu's U: every roster player and whether they have
// played this week.

#include "visit_state/visit.h"

namespace pool::maintenance {

inline constexpr const char* kUserStatusFile = "users.tmp";

// Writes the listing to users.tmp, shows it (with the display file's
// paging), deletes it and pauses. Ends with the caller's own record current.
void list_user_status(visit_state::Visit& visit);

}  // namespace pool::maintenance
