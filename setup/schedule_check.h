#pragma once
// "poolsetup check" on the season's week files as a whole: the warnings of
// likely slips in a schedule (season_warnings.h), each at its week file and
// line.

#include <string>
#include <utility>
#include <vector>

#include "files/door_files.h"
#include "setup/installation_check.h"

namespace pool::setup {

// Pure. weeks: the name and bytes of the week files still to come, in
// order; the first is week first_to_come.
std::vector<Problem> schedule_warning_problems(
    const std::vector<std::pair<std::string, std::string>>& weeks, int first_to_come);

// The week files of the current directory from week first_to_come to the
// first one missing (the weeks already played are past help).
std::vector<Problem> check_schedule_warnings(files::DoorFiles& files, int first_to_come);

}  // namespace pool::setup
