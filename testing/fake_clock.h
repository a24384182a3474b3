#pragma once
// A clock that moves only when told (or when the door sleeps on it).

#include <cstdint>
#include <ctime>

#include "files/clock.h"

namespace pool::testing {

class FakeClock final : public files::Clock {
 public:
  // Starts at the given local date and time.
  FakeClock(int year = 2026, int month = 12, int day = 22, int hour = 12, int minute = 0);

  std::time_t wall_now() override { return wall_ + static_cast<std::time_t>(ms_ / 1000); }
  std::int64_t monotonic_ms() override { return ms_; }
  void sleep_ms(std::int64_t ms) override {
    if (ms > 0) {
      ms_ += ms;
      slept_ms_ += ms;
    }
  }

  void advance_ms(std::int64_t ms) { ms_ += ms; }
  std::int64_t slept_ms() const { return slept_ms_; }

 private:
  std::time_t wall_;
  std::int64_t ms_ = 0;
  std::int64_t slept_ms_ = 0;
};

}  // namespace pool::testing
