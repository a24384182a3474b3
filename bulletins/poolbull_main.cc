// poolbull: run in the door's directory, with no arguments, by the sysop or
// the board's event scheduler. Talks on standard input and output only.

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "bulletins/poolbull.h"
#include "door/services/clock.h"
#include "door/services/connection.h"
#include "door/services/door_services.h"

namespace {

// The file layer needs a line to a caller for its fatal path; poolbull has
// none, so nothing is ever sent on it.
class NoCaller final : public pool::door::Connection {
 public:
  bool write(std::string_view) override { return true; }
  pool::door::ReadResult read_byte(int) override { return {pool::door::ReadStatus::hangup, 0}; }
  void close() override {}
};

// RETRY_COUNT: attempts of a refused open, 5 when it is missing or 0.
int retry_count() {
  const char* text = std::getenv("RETRY_COUNT");
  const long value = text ? std::strtol(text, nullptr, 10) : 0;
  if (value <= 0) return 5;
  return value > 1000 ? 1000 : static_cast<int>(value);
}

bool delays_on() {
  const char* text = std::getenv("POOLDOOR_DELAYS");
  return !(text && std::string_view(text) == "off");
}

}  // namespace

int main() {
  pool::door::SystemClock clock;
  NoCaller no_caller;
  pool::door::DoorSettings settings;
  settings.console = &std::cout;
  settings.retry_count = retry_count();
  settings.delays = delays_on();
  pool::door::DoorServices services(no_caller, clock, settings);
  pool::bulletins::BulletinFiles files(services);
  pool::bulletins::BulletinConsole console{std::cin, std::cout, ::isatty(STDIN_FILENO) == 1};
  try {
    return pool::bulletins::run_poolbull(console, files);
  } catch (const pool::door::DoorExit& exit) {
    return exit.code;
  }
}
