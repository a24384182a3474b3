#pragma once
// Time as the door sees it: the wall clock for dates, a monotonic clock for
// limits and waits. Tests pass a fake that moves only when told.

#include <cstdint>
#include <ctime>

namespace pool::files {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the epoch; dates and times are its local-time reading.
  virtual std::time_t wall_now() = 0;
  // Milliseconds from an arbitrary start, never going back.
  virtual std::int64_t monotonic_ms() = 0;
  // Sleeps without spinning.
  virtual void sleep_ms(std::int64_t ms) = 0;
};

class SystemClock final : public Clock {
 public:
  std::time_t wall_now() override;
  std::int64_t monotonic_ms() override;
  void sleep_ms(std::int64_t ms) override;
};

}  // namespace pool::files
