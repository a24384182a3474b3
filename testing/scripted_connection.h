#pragma once
// A scripted caller for tests: the keys it will type, given up front, and
// every byte the door sent. When the script runs out the caller hangs up,
// so no test can wait forever.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "services/connection.h"

namespace pool::testing {

class FakeClock;

class ScriptedConnection final : public services::Connection {
 public:
  // clock (optional): advanced by an idle step's seconds.
  explicit ScriptedConnection(FakeClock* clock = nullptr) : clock_(clock) {}

  // Keys typed as they stand ("\r" is Enter).
  ScriptedConnection& keys(std::string_view bytes);
  // A line typed and Enter.
  ScriptedConnection& line(std::string_view text) { return keys(std::string(text) + "\r"); }
  // The caller waits this long without typing: read_byte returns timeout and
  // the fake clock moves on by the time asked for, up to seconds in all.
  ScriptedConnection& idle(int seconds);
  // The line drops here: every read from now on is a hang-up, and writes
  // fail (return false) and are not recorded, as on a real line.
  ScriptedConnection& hang_up();

  // The door that talks on this line: what it holds back in its output
  // buffer is sent before output() and take_new_output() answer, so a test
  // sees the screen as the caller would at the door's next wait.
  void set_sender(std::function<void()> flush) { flush_ = std::move(flush); }
  // All that the door sent.
  const std::string& output() const {
    if (flush_) flush_();
    return output_;
  }
  // What was sent since the last call of this.
  std::string take_new_output();
  bool closed() const { return closed_; }
  // Bytes of the script not yet read.
  std::size_t keys_left() const;

  bool write(std::string_view bytes) override;
  services::ReadResult read_byte(int timeout_ms) override;
  void close() override { closed_ = true; }

 private:
  struct Step {
    enum Kind { key, idle_time, hangup } kind;
    unsigned char byte = 0;
    std::int64_t idle_ms = 0;
  };
  FakeClock* clock_;
  std::function<void()> flush_;
  std::deque<Step> script_;
  std::string output_;
  std::size_t taken_ = 0;
  bool closed_ = false;
  bool hung_up_ = false;
};

}  // namespace pool::testing
