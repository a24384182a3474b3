#pragma once
// The settings the door's programs take from their environment, read one
// way for all of them: pooldoor, poolbull and poolsetup agree on what a
// value means.
//
//   RETRY_COUNT=n      attempts of a refused file open: digits only, 1 to
//                      1000 (more counts as 1000); 5 when it is unset,
//                      empty, 0 or not a number ("12x", "-3", " 7")
//   POOLDOOR_DELAYS    "off" in any letter case makes every fixed wait zero
//   POOLDOOR_UNDO_RUNS=n  the runs whose replaced files are kept for an
//                      undo: 0 to 52, 4 when unset

#include <string>

namespace pool::files {

inline constexpr int kDefaultRetryCount = 5;
inline constexpr int kMostRetries = 1000;

// The variable's text; empty when it is unset.
std::string environment_text(const char* name);

// A whole number from the environment: digits only, below low counts as
// low and above high as high; fallback when it is unset, empty or holds
// anything but digits.
int number_setting(const char* name, int fallback, int low, int high);

// RETRY_COUNT as above.
int retry_count_setting();

// POOLDOOR_UNDO_RUNS as above.
int undo_runs_setting();

// false when POOLDOOR_DELAYS is "off" in any letter case.
bool delays_setting();

}  // namespace pool::files
