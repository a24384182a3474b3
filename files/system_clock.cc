#include <chrono>
#include <thread>

#include "files/clock.h"

namespace pool::files {

std::time_t SystemClock::wall_now() { return std::time(nullptr); }

std::int64_t SystemClock::monotonic_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleep_ms(std::int64_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace pool::files
