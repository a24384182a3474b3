#pragma once
// What the weekly processing run shows while it works: its texts, the dots,
// its fixed waits and the closing press of Enter. The sysop's R and the
// Auto-Magic cycle draw them on the caller's screen (DoorRunProgress, in
// door_run_progress.h); a run with nobody watching (a benchmark, a test of
// the files) shows nothing (SilentRunProgress), and a test may record them.

#include <cstdint>
#include <string_view>

namespace pool::maintenance {

class RunProgress {
 public:
  virtual ~RunProgress() = default;
  virtual void show(std::string_view text) = 0;       // a text, no new line
  virtual void show_line(std::string_view text) = 0;  // a text, then a new line
  virtual void new_line() = 0;
  virtual void wait_ms(std::int32_t ms) = 0;  // a fixed wait
  virtual void wait_for_enter() = 0;          // the run's last screen is read
};

// A run that shows nothing and waits for nothing.
class SilentRunProgress final : public RunProgress {
 public:
  void show(std::string_view) override {}
  void show_line(std::string_view) override {}
  void new_line() override {}
  void wait_ms(std::int32_t) override {}
  void wait_for_enter() override {}
};

}  // namespace pool::maintenance
