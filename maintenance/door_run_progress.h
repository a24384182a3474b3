#pragma once
// The weekly run's progress on the caller's screen (the sysop's R and the
// Auto-Magic cycle): every text, dot and wait through the door services.

#include <cstdint>
#include <string_view>

#include "maintenance/run_progress.h"
#include "services/door_services.h"

namespace pool::maintenance {

// The run on the caller's screen, through the door services.
class DoorRunProgress final : public RunProgress {
 public:
  explicit DoorRunProgress(services::DoorServices& door) : door_(door) {}
  void show(std::string_view text) override { door_.display(text); }
  void show_line(std::string_view text) override { door_.display_line(text); }
  void new_line() override { door_.newline(); }
  void wait_ms(std::int32_t ms) override { door_.delay_ms(ms); }
  void wait_for_enter() override { door_.press_enter(); }

 private:
  services::DoorServices& door_;
};

}  // namespace pool::maintenance
