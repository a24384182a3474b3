#include "files/environment_settings.h"

#include <cstdlib>

#include "files/letter_case.h"

namespace pool::files {

std::string environment_text(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

int number_setting(const char* name, int fallback, int low, int high) {
  const std::string text = environment_text(name);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
  // Digit by digit, stopping past high: a long number cannot overflow.
  long long value = 0;
  for (const char digit : text) {
    value = value * 10 + (digit - '0');
    if (value > high) return high;
  }
  return value < low ? low : static_cast<int>(value);
}

int retry_count_setting() {
  // 0 attempts would never open anything: it counts as unset.
  const int attempts = number_setting("RETRY_COUNT", kDefaultRetryCount, 0, kMostRetries);
  return attempts == 0 ? kDefaultRetryCount : attempts;
}

int undo_runs_setting() { return number_setting("POOLDOOR_UNDO_RUNS", 4, 0, 52); }

bool delays_setting() { return lower(environment_text("POOLDOOR_DELAYS")) != "off"; }

}  // namespace pool::files
